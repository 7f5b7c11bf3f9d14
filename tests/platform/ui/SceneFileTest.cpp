// A HUD written as a scene file: its fields read under their declared names and its buttons wired
// to other components' operations.

#include "UiFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/SceneReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A raw string, so the quotes need no escapes. Targets are paths from a root object, and some
// point at objects written further down: Buy's lists name its own child Label, and the stick names
// its base and knob. A reference must therefore hold even when it is read before its target. An
// entry with no component, such as SetActive, works on the object itself.
const char* kHud = R"json({
  "objects": [
    { "name": "Sounds", "components": [ { "component": "AudioSource", "clip": "Click" } ] },
    {
      "name": "Canvas",
      "components": [ { "component": "Canvas", "referenceResolution": [1080, 1920] } ],
      "children": [
        {
          "name": "Buy",
          "components": [
            { "component": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [380, 140],
              "anchoredPosition": [0, 300] },
            { "component": "UiImage", "sprite": "RoundedRect", "type": "Sliced", "color": "#FF8C1A" },
            { "component": "Button",
              "onClick": [ { "target": "Sounds", "component": "AudioSource", "operation": "Play" } ],
              "onPress": [ { "target": "Canvas/Buy/Label", "operation": "SetActive", "arg": false } ],
              "onRelease": [ { "target": "Canvas/Buy/Label", "operation": "SetActive", "arg": true } ] }
          ],
          "children": [
            { "name": "Label", "components": [
                { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "component": "Text", "text": "BUY <color=#00ff00>250</color>", "fontSize": 50,
                  "alignment": "MiddleCenter", "font": "Bold" } ] }
          ]
        },
        {
          "name": "Gauge",
          "components": [
            { "component": "RectTransform", "sizeDelta": [200, 200] },
            { "component": "UiImage", "sprite": "Circle", "type": "Filled", "fillMethod": "Radial",
              "fillOrigin": 2, "fillAmount": 1.7 }
          ]
        },
        {
          "name": "Stick",
          "components": [
            { "component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] },
            { "component": "Joystick", "mode": "Dynamic", "background": "Canvas/Stick/Base",
              "handle": "Canvas/Stick/Base/Knob" }
          ],
          "children": [ { "name": "Base", "components": [ { "component": "RectTransform", "sizeDelta": [300, 300] } ],
                          "children": [ { "name": "Knob", "components": [ { "component": "RectTransform" } ] } ] } ]
        }
      ]
    }
  ]
})json";

// Reads the HUD from text and brings it to life as a scene, so that the tests meet it after its
// components have started.
class HudSceneFile : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Scene& scene = world().createScene("Hud");
        SceneReader reader("Scenes/Hud.json", kHud, scene, false);
        reader.readAll();
        // A reading problem fails the test without stopping it, so all of them are reported in one
        // run rather than just the first.
        for (const Problem& p : reader.problems())
            ADD_FAILURE() << p.text();
        // The scene is switched on after the whole text has been read, so components start with
        // their children and references in place.
        world().activateScene(scene);
        // Runs the components' start. The dynamic stick hides its base here, which the field test
        // relies on.
        step();
        // Needed because a test reads a button's rectangle before it sends its first frame.
        layoutCanvases();
    }
    // The closing step lets components tick once after the pointers have been handled. Without it,
    // time would stand still between a press and its release.
    static void frame(std::vector<UiPointer> pointers) {
        layoutCanvases();
        EventSystem::instance().process(pointers);
        step();
    }
    static void tap(Vec2 at) {
        frame({{0, at, {0, 0}, true, true, false}});
        frame({{0, at, {0, 0}, false, false, true}});
    }
};

TEST_F(HudSceneFile, ItsFieldsAreReadUnderTheirDeclaredNames) {
    auto* image = world().findObject("Canvas/Buy")->getComponent<UiImage>();
    EXPECT_EQ(image->imageType(), ImageType::Sliced);
    // Loading the same name again gives an equal sprite, so the comparison shows that the name was
    // resolved.
    EXPECT_EQ(image->sprite(), Sprite::load("RoundedRect"));
    auto* text = world().findObject("Canvas/Buy/Label")->getComponent<Text>();
    // The colour markup is still part of the stored string; reading the field must not strip it.
    EXPECT_EQ(text->text(), "BUY <color=#00ff00>250</color>");
    EXPECT_EQ(text->font(), FontStyle::Bold);
    auto* gauge = world().findObject("Canvas/Gauge")->getComponent<UiImage>();
    EXPECT_EQ(gauge->fillAmount(), 1);  // written 1.7, read within 0..1
    auto* stick = world().findObject("Canvas/Stick")->getComponent<Joystick>();
    EXPECT_EQ(stick->mode(), JoystickMode::Dynamic);
    // The file gives a path to an object, and the field holds that object's RectTransform.
    EXPECT_EQ(stick->handle(), world().findObject("Canvas/Stick/Base/Knob")->getComponent<RectTransform>());
    EXPECT_FALSE(world().findObject("Canvas/Stick/Base")->activeSelf());  // hidden until pressed
}

TEST_F(HudSceneFile, AWiredButtonPlaysItsSoundOnlyWhileInteractable) {
    auto* sound = world().findObject("Sounds")->getComponent<AudioSource>();
    SceneObject* buy = world().findObject("Canvas/Buy");
    SceneObject* label = world().findObject("Canvas/Buy/Label");
    // Taken from the laid-out rectangle so that the pointer hits the button wherever the anchors
    // put it. Here that is half of 1080 across and 300 up from the bottom edge.
    const Vec2 centre = buy->getComponent<RectTransform>()->screenRect().center();
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);

    // Press and release are sent as two frames because the state in between is checked: the label
    // is hidden and no sound plays until the click.
    frame({{0, centre, {0, 0}, true, true, false}});
    EXPECT_FALSE(label->activeSelf());  // onPress
    EXPECT_FALSE(sound->isPlaying());
    frame({{0, centre, {0, 0}, false, false, true}});
    EXPECT_TRUE(label->activeSelf());  // onRelease
    EXPECT_TRUE(sound->isPlaying());   // onClick

    // Gives the clip time to play out. Otherwise a sound left from the first click could not be
    // told from a new one.
    step(120);  // the click is long over
    // Stops the test here if the sound is still playing, since the checks for silence below would
    // mean nothing.
    ASSERT_FALSE(sound->isPlaying());
    buy->getComponent<Button>()->setInteractable(false);
    tap(centre);
    // This call skips the pointer path, so the button has to check its interactable state here
    // too.
    buy->getComponent<Button>()->onPointerClick({});  // a script's "click Canvas/Buy"
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(label->activeSelf());

    buy->getComponent<Button>()->setInteractable(true);
    // With no press before it, the click list alone runs, and it starts the sound.
    buy->getComponent<Button>()->onPointerClick({});
    EXPECT_TRUE(sound->isPlaying());
}

}  // namespace
