// The icon display over a customer's head: its effects stay switched off until they first show, so
// their particle room is made with the display itself, and showing one neither moves it nor draws a
// new buffer.

#include "support/EngineFixture.h"

#include "customers/Emotion.h"
#include "platform/render/ParticleSystem.h"

#include <gmock/gmock.h>

using namespace platform;
using game::Emotion;

namespace {

class EmotionTest : public testing_support::EngineFixture {};

TEST_F(EmotionTest, EffectsHaveTheirRoomBeforeTheirFirstShowingAndKeepItWhenShown) {
    // Built switched off, as a customer waits in its pool, then switched on.
    SceneObject* head = make("Head");
    head->setActive(false);
    auto* display = head->addComponent<Emotion>();
    std::vector<ParticleSystem*> effects;
    for (Emotion::TheEmotion kind : {Emotion::TheEmotion::Happy, Emotion::TheEmotion::Angry}) {
        SceneObject* icon = make("Icon", head);
        icon->setActive(false);
        auto* effect = icon->addComponent<ParticleSystem>();
        effect->playOnAwake = true;
        effect->looping = false;
        effect->emissionRate = 0;
        effect->bursts = {{0, 12}};
        effect->lifetime = {1, 1};
        effect->seed = 3;
        effects.push_back(effect);
        display->TheData.push_back({kind, icon->ref()});
    }
    EXPECT_EQ(effects[0]->particles().data(), nullptr) << "no room while nothing is created";
    head->setActive(true);
    std::vector<const Particle*> buffers;
    for (ParticleSystem* effect : effects) {
        EXPECT_FALSE(effect->object().activeSelf()) << "the effects stay hidden";
        EXPECT_GE(effect->particles().capacity(), 12u);
        buffers.push_back(effect->particles().data());
    }

    display->ShowEmotion(Emotion::TheEmotion::Angry);
    step(5);
    EXPECT_EQ(effects[1]->particleCount(), 12) << "the burst fired";
    EXPECT_EQ(effects[1]->particles().data(), buffers[1]);
    EXPECT_FALSE(effects[0]->object().activeSelf());
    display->ShowEmotion(Emotion::TheEmotion::Happy);
    step(5);
    EXPECT_EQ(effects[0]->particleCount(), 12);
    EXPECT_EQ(effects[0]->particles().data(), buffers[0]);
}

}  // namespace
