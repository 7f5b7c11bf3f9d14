/*
 * Feeds scene text to SceneReader and checks the animators and sounds that come out of it. The
 * helper run builds a scene from the text, gathers the reader's problems and activates the scene
 * only when there are none. The tests then either look up objects by name in the running world,
 * stepping frames where time matters, or inspect the problem texts. The audio mixer is reached
 * through a static call, not through the scene, so it is silenced separately after each test.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/SceneReader.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::HasSubstr;

namespace {

// Animators and sounds as content authors write them.
class AnimationSceneFiles : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        EngineFixture::TearDown();
        // The looping Blender clip does not end by itself, so whatever still sounds is stopped
        // here before the next test starts.
        Audio::mixer().stopAll();
    }
    // Loads the text as the running scene; the problems, if any.
    std::vector<std::string> run(const std::string& text) {
        Scene& scene = world().createScene("Test");
        SceneReader reader("Scenes/Test.json", text, scene, false);
        reader.readAll();
        std::vector<std::string> problems;
        for (const Problem& p : reader.problems())
            problems.push_back(p.text());
        // The problem texts are copied out first, so the caller gets them even though a faulty
        // scene is thrown away instead of activated.
        if (problems.empty())
            world().activateScene(scene);
        else
            reader.discardBuilt();
        return problems;
    }
};

TEST_F(AnimationSceneFiles, AnAnimatorAndItsSoundComeFromTheSceneFile) {
    const auto problems = run(R"({ "objects": [
      { "name": "Visitor",
        "components": [
          { "component": "Animator",
            "parameters": [ { "name": "V", "value": 0 } ],
            "layers": [ { "defaultState": "Idle",
                          "states": [ { "name": "Stroll", "pose": "Walk", "speed": 0.5 } ],
                          "transitions": [
                            { "from": "Idle", "to": "Stroll", "condition": "Greater", "threshold": 0.2 },
                            { "from": "Stroll", "to": "Idle", "condition": "Less", "threshold": 0.2 } ] } ] },
          { "component": "AudioSource", "clip": "Blender", "loop": true, "volume": 0.5, "playOnEnable": true } ],
        "children": [ { "name": "LegL", "position": [-0.1, 0.9, 0] } ] },
      { "name": "Bell", "components": [ { "component": "AudioSource", "clip": "Notification" } ] } ] })");
    ASSERT_TRUE(problems.empty()) << problems.front();
    SceneObject* visitor = world().findObject("Visitor");
    ASSERT_TRUE(visitor);
    auto* animator = visitor->getComponent<Animator>();
    auto* motor = visitor->getComponent<AudioSource>();
    // No frame has been stepped yet, so playOnEnable must take effect while the scene is being
    // activated.
    EXPECT_TRUE(motor->isPlaying());
    EXPECT_EQ(motor->clip, AudioClip::named("Blender"));
    step();
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setFloat("V", 1);
    step();
    EXPECT_EQ(animator->currentState(), "Stroll");
    // Stroll was entered at time 0 in the step before, so 30 frames of 1/60 s at speed 0.5 give
    // 0.25.
    step(30);
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-4f);  // half speed
    // The leg may be swinging either way at this moment, so the size of the angle is checked and
    // not its sign.
    EXPECT_GT(std::fabs(animator->rig().part(RigPart::LegL)->localEulerAngles().x), 1.0f);
}

TEST_F(AnimationSceneFiles, ButtonsAndListsPlayStatesAndSoundsByName) {
    const auto problems = run(R"({ "objects": [
      { "name": "Gift", "components": [ { "component": "Animator" } ] },
      { "name": "Speaker", "components": [ { "component": "AudioSource", "clip": "Click" } ] },
      { "name": "Wiring", "components": [ { "component": "Recorder", "onDone": [
          { "target": "Gift", "component": "Animator", "operation": "Play", "arg": "Bounce" },
          { "target": "Speaker", "component": "AudioSource", "operation": "Play" } ] } ] } ] })");
    ASSERT_TRUE(problems.empty()) << problems.front();
    auto* wiring = world().findObject("Wiring")->getComponent<testing_support::Recorder>();
    // No step follows: both operations must have taken effect by the time invoke returns.
    wiring->onDone.invoke();
    EXPECT_EQ(world().findObject("Gift")->getComponent<Animator>()->currentState(), "Bounce");
    EXPECT_TRUE(world().findObject("Speaker")->getComponent<AudioSource>()->isPlaying());
}

TEST_F(AnimationSceneFiles, BadNamesAreReportedWithTheirField) {
    const auto problems = run(R"({ "objects": [
      { "name": "Speaker", "components": [ { "component": "AudioSource", "clip": "Kazoo" } ] },
      { "name": "Npc", "components": [ { "component": "Animator",
          "layers": [ { "transitions": [ { "to": "Move", "condition": "Bigger" } ] } ] } ] } ] })");
    // Asserted, because the lines below index both entries; the problems come in the order of the
    // objects in the text.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0], HasSubstr("Speaker"));
    EXPECT_THAT(problems[0], HasSubstr("unknown sound 'Kazoo'"));
    EXPECT_THAT(problems[1], HasSubstr("Npc"));
    EXPECT_THAT(problems[1], HasSubstr("Bigger"));
}

}  // namespace
