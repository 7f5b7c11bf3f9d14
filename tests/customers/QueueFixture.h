#pragma once

// A walk-in line in a small scene: a queue of places one unit apart along +x from its head at the
// origin, its counter, a customer pool whose template has one look, hands, and an icon entry per
// emotion whose object counts how often it was switched on.

#include "stations/StationFixture.h"

#include "customers/Counter.h"
#include "customers/DiningTable.h"
#include "customers/Door.h"
#include "customers/Emotion.h"
#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ParticleSystem.h"
#include "player/IKControl.h"

#include <string>
#include <vector>

namespace testing_support {

// Counts how often its object was switched on: an emotion's effect restarts exactly then.
class SwitchCount : public platform::Component {
    ORBIT_COMPONENT(SwitchCount, platform::Component)
public:
    void onEnable() override { ++enables; }
    int enables = 0;
};

class QueueFixture : public StationFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        StationFixture::SetUp();
        pools->NpcPref = CustomerTemplate();
        pools->CupPref = CupTemplate();
    }

    // A line of `places` places; the spawn point lies `spawnAt` along +x.
    game::QueLine* Line(int places, float spawnAt = 20) {
        platform::SceneObject* root = make("Queue");
        queue = root->addComponent<game::QueLine>();
        platform::SceneObject* grid = make("Places", root);
        queue->slotman = Grid(grid, places);
        queue->SpawnPos = make("SpawnPos", root);
        queue->SpawnPos->setPosition({spawnAt, 0, 0});
        queue->EndPos = make("EndPos", root);
        queue->EndPos->setPosition({-20, 0, 0});
        platform::SceneObject* counter = make("Counter");
        queue->TheCounter = counter->addComponent<game::Counter>();
        queue->TheCounter->queline = queue;
        queue->TheCounter->SellSlot = Place(0);
        return queue;
    }

    game::Slot* Place(int i) const { return queue->slotman->Slots[static_cast<size_t>(i)].get(); }
    static platform::SceneObject* Customer(const platform::ObjectRef& ref) { return ref.get(); }
    static game::TheNpc* Visit(platform::SceneObject* npc) { return npc->getComponent<game::TheNpc>(); }
    static game::Slot* Target(platform::SceneObject* npc) {
        return npc->getComponent<game::SlotOwner>()->TargetSlot.get();
    }

    // The guided steps are over, so customers walk in from the spawn point after the first 5 s.
    static void TutorialDone() { platform::Prefs::setInt("Tutorial", 1); }

    // The emotion entries of a customer that are switched on.
    static std::vector<game::Emotion::TheEmotion> Shown(platform::SceneObject* npc) {
        std::vector<game::Emotion::TheEmotion> shown;
        for (const auto& entry : Visit(npc)->TheEmotion->TheData)
            if (entry.Obj->activeSelf()) shown.push_back(entry.theEmotion);
        return shown;
    }
    static SwitchCount* Counted(platform::SceneObject* npc, game::Emotion::TheEmotion which) {
        for (const auto& entry : Visit(npc)->TheEmotion->TheData)
            if (entry.theEmotion == which) return entry.Obj->getComponent<SwitchCount>();
        return nullptr;
    }

    // Steps until `done` holds or `seconds` pass; false on time-out.
    template <class Done>
    static bool StepUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // A cup from the pool holding `amount` of a drink of capacity 1.
    platform::SceneObject* CupWith(float amount) {
        platform::SceneObject* cup = pools->GetCup(nullptr);
        cup->setActive(true);
        cup->getComponent<game::Tank>()->Amount = amount;
        cup->getComponent<game::TheItem>()->ActiveStep = amount > 0 ? game::Step::Fill : game::Step::Empty;
        return cup;
    }

    game::QueLine* queue = nullptr;

private:
    static platform::SceneObject* CustomerTemplate() {
        platform::SceneObject* npc = Template("Customer");
        auto* visit = npc->addComponent<game::TheNpc>();
        npc->addComponent<game::SlotOwner>();
        platform::SceneObject* look = Template("Look", npc);
        look->addComponent<platform::Animator>();
        look->addComponent<game::IKControl>()->setEnabled(false);
        visit->Characters.push_back(look->ref());
        visit->Hands = Template("Hands", npc);
        platform::SceneObject* icons = Template("Emotion", npc);
        auto* emotion = icons->addComponent<game::Emotion>();
        using E = game::Emotion::TheEmotion;
        for (E which : {E::Happy, E::Angry, E::Drool, E::Smoothie, E::Sad, E::Cry, E::Seat}) {
            platform::SceneObject* obj = Template("Icon", icons);
            auto* effect = obj->addComponent<platform::ParticleSystem>();
            effect->looping = false;
            effect->duration = 1;
            effect->emissionRate = 0;
            effect->bursts = {{0, 5}};
            effect->lifetime = {0.5f, 0.5f};
            obj->addComponent<SwitchCount>();
            obj->setActive(false);
            emotion->TheData.push_back({which, obj->ref()});
        }
        visit->TheEmotion = emotion;
        return npc;
    }
};

}  // namespace testing_support
