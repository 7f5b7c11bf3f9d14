/*
 * Feeds hand-made pointer states through the event system and checks which element hears them and
 * what buttons and joysticks make of them. A frame lays out the canvases first and then processes
 * the pointers, so hits are tested against current rectangles. Button lists are wired to a
 * Recorder, whose number shows the press state and whose journal counts the pings, while
 * PointerLog notes the raw moments. The event system, the journal and the log outlive a test, so
 * SetUp resets them. Positions are pixels and equal canvas units here.
 */
#include "UiFixture.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::ElementsAre;
using testing_support::Recorder;

namespace {

// A game-side component that only listens to pointer moments.
class PointerLog : public Component {
    ORBIT_COMPONENT(PointerLog, Component)
public:
    void onPointerDown(const PointerEvent& e) override { log().push_back(name() + ":down@" + pos(e)); }
    void onPointerUp(const PointerEvent& e) override { log().push_back(name() + ":up@" + pos(e)); }
    void onPointerClick(const PointerEvent& e) override { log().push_back(name() + ":click@" + pos(e)); }
    // One list shared by all instances, so the order of moments across objects is kept. It lives
    // until the program ends and has to be emptied before each test.
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }

private:
    std::string name() const { return object().name(); }
    static std::string pos(const PointerEvent& e) {
        return std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y));
    }
};
ORBIT_REGISTER(PointerLog)

class Pointers : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A picker set by an earlier test may refer to that test's local variables, so it must be
        // gone before pointers are processed again.
        EventSystem::instance().setWorldPicker(nullptr);
        Recorder::journal().clear();
        PointerLog::log().clear();
        canvas = makeCanvas();
    }
    // A box of `size` centred at pixel `centre` (the canvas is 1:1 with the screen here).
    UiImage* box(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
        RectTransform* rt = element(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, size);
        // The pivot is the middle of the box, so setting the position puts the centre there. It is
        // converted to an anchored offset from the lower-left corner.
        rt->object().setPosition({centre, 0});
        return rt->object().addComponent<UiImage>();
    }
    Button* button(const std::string& name, Vec2 centre, Vec2 size = {200, 100}) {
        UiImage* img = box(&canvas->object(), name, centre, size);
        auto* b = img->object().addComponent<Button>();
        auto* r = img->object().addComponent<Recorder>();
        // The journal entries begin with this tag, and clicks() looks buttons up by it.
        r->tag = name;
        // The number reads 1 while the button is held and 0 after its release, so a test can tell
        // which list ran last. The click list leaves a ping instead, because clicks have to be
        // counted.
        b->onPress.add(&img->object(), "Recorder", "SetNumber", CallbackArg::of(1));
        b->onRelease.add(&img->object(), "Recorder", "SetNumber", CallbackArg::of(0));
        b->onClick.add(&img->object(), "Recorder", "Ping");
        return b;
    }
    static void frame(std::vector<UiPointer> pointers) {
        layoutCanvases();
        EventSystem::instance().process(pointers);
    }
    // The three flags mean went down in this frame, is held, and went up in this frame. A press
    // sets the first two, a move just the middle one and a release just the last.
    static void down(Vec2 at, int id = 0) { frame({{id, at, {0, 0}, true, true, false}}); }
    // The event system is handed the movement since the last frame along with the position, so the
    // caller must pass where the pointer was.
    static void moveTo(Vec2 at, Vec2 from, int id = 0) { frame({{id, at, at - from, false, true, false}}); }
    static void up(Vec2 at, int id = 0) { frame({{id, at, {0, 0}, false, false, true}}); }
    static void tap(Vec2 at, int id = 0) {
        down(at, id);
        up(at, id);
    }
    // Counts since SetUp, not since the last call, so the expected numbers in a test add up.
    static int clicks(const std::string& tag) {
        return int(std::count(Recorder::journal().begin(), Recorder::journal().end(), tag + ":ping"));
    }
    Canvas* canvas = nullptr;
};

TEST_F(Pointers, AButtonRunsPressReleaseAndClickListsWhileInteractable) {
    Button* b = button("Play", {540, 960});
    auto* rec = b->getComponent<Recorder>();

    down({540, 960});
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(rec->number, 1);
    EXPECT_EQ(clicks("Play"), 0);
    // The release point differs from the press point but is still on the button, which spans 440
    // to 640 by 910 to 1010. That is enough for a click.
    up({560, 970});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(rec->number, 0);
    EXPECT_EQ(clicks("Play"), 1);

    // Released somewhere else: pressed and released, not clicked.
    down({540, 960});
    up({100, 100});
    EXPECT_EQ(rec->number, 0);
    EXPECT_EQ(clicks("Play"), 1);

    b->setInteractable(false);
    // Neither list writes a 5, so the value would change if the press or the release list ran.
    rec->number = 5;
    tap({540, 960});
    b->onPointerClick({});  // what the scripted "click PATH" does
    b->click();
    EXPECT_EQ(rec->number, 5);
    EXPECT_EQ(clicks("Play"), 1);

    b->setInteractable(true);
    // A click handed over directly needs no press before it, but it is still subject to the
    // interactable state, as the refused call above shows.
    b->onPointerClick({});
    EXPECT_EQ(clicks("Play"), 2);
    // Code may still run the list itself, whatever the state.
    b->setInteractable(false);
    b->onClick.invoke();
    EXPECT_EQ(clicks("Play"), 3);
}

TEST_F(Pointers, AHeldButtonHearsItsReleaseEvenWhenTurnedOffMeanwhile) {
    Button* b = button("Unlock", {540, 960});
    auto* rec = b->getComponent<Recorder>();
    down({540, 960});
    EXPECT_EQ(rec->number, 1);
    // The press list has already run, so its counterpart must run too, or whatever it switched on
    // would stay on. The click is a new action and is refused.
    b->setInteractable(false);
    up({540, 960});
    EXPECT_EQ(rec->number, 0);
    EXPECT_EQ(clicks("Unlock"), 0);
}

TEST_F(Pointers, TwoFingersOnOneButtonPressAndReleaseItOnce) {
    Button* b = button("Unlock", {540, 960});
    // Added next to the SetNumber entry, so a ping here counts runs of the press list until a
    // click happens.
    b->onPress.add(&b->object(), "Recorder", "Ping");
    frame({{0, {500, 960}, {0, 0}, true, true, false}, {1, {580, 960}, {0, 0}, true, true, false}});
    EXPECT_EQ(clicks("Unlock"), 1);  // the press list ran once
    // The first finger lifts while the second stays down. The button counts as pressed until the
    // last one leaves, so the release list must wait.
    frame({{0, {500, 960}, {0, 0}, false, false, true}, {1, {580, 960}, {0, 0}, false, true, false}});
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->getComponent<Recorder>()->number, 1);
    frame({{1, {580, 960}, {0, 0}, false, false, true}});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(b->getComponent<Recorder>()->number, 0);
}

TEST_F(Pointers, AnInactiveOrDisabledButtonIsNotPressed) {
    Button* b = button("Hidden", {540, 960});
    // First the whole object is off, then just the button component. Both must block taps, and the
    // direct click is refused as well while the object is off.
    b->object().setActive(false);
    tap({540, 960});
    b->onPointerClick({});
    b->object().setActive(true);
    b->setEnabled(false);
    tap({540, 960});
    EXPECT_EQ(clicks("Hidden"), 0);
    EXPECT_EQ(b->getComponent<Recorder>()->number, 0);
}

TEST_F(Pointers, ADisabledButtonLooksTinted) {
    Button* b = button("Buy", {540, 960});
    auto* img = b->getComponent<UiImage>();
    img->setColor({1, 0.5f, 0, 1});
    // The drawn colour is the image's own colour with the button's tint applied. The own colour is
    // left alone, so the tint can be taken off again without loss.
    EXPECT_EQ(img->drawnColor(), img->color());
    b->setInteractable(false);
    const Color c = img->drawnColor();
    EXPECT_LT(c.r, 1);
    EXPECT_LT(c.a, 1);
    down({540, 960});
    // Pressing a button that is not interactable must not replace the disabled tint with the
    // pressed one.
    EXPECT_EQ(img->drawnColor(), c);
    up({540, 960});
    b->setInteractable(true);
    down({540, 960});
    EXPECT_LT(img->drawnColor().r, 1);  // pressed
    up({540, 960});
    EXPECT_EQ(img->drawnColor(), img->color());
}

TEST_F(Pointers, ThePressGoesToTheTopmostElementAndUpToItsHandler) {
    Button* under = button("Under", {540, 960});
    Button* over = button("Over", {600, 960});  // later sibling: drawn on top where they overlap
    // x 580 lies on both buttons: Under reaches from 440 to 640 and Over from 500 to 700.
    tap({580, 960});
    EXPECT_EQ(clicks("Over"), 1);
    EXPECT_EQ(clicks("Under"), 0);

    // An icon on the button lets the press bubble up to it; a label does not even stop it.
    box(&under->object(), "Icon", {460, 960}, {40, 40});
    auto* label = box(&canvas->object(), "LabelBox", {470, 960}, {10, 10});
    label->setRaycastTarget(false);
    label->object().addComponent<Text>()->setText("label");
    // x 460 is left of Over, which begins at 500, so the icon is what gets hit. It has no handler
    // of its own and the press climbs to its parent, Under.
    tap({460, 960});
    EXPECT_EQ(clicks("Under"), 1);

    // A plain panel over both swallows the press.
    box(&canvas->object(), "Panel", {540, 960}, {1000, 1000});
    // The panel is the last sibling and covers the point. It has no handler, but the search goes
    // up its parents and not on to the elements drawn beneath it.
    tap({580, 960});
    EXPECT_EQ(clicks("Over"), 1);
    EXPECT_EQ(clicks("Under"), 1);
    (void)over;
}

TEST_F(Pointers, GameComponentsHearPointerMomentsOfTheirElement) {
    UiImage* gift = box(&canvas->object(), "Gift", {300, 300}, {100, 100});
    gift->object().addComponent<PointerLog>();
    down({310, 290});
    up({320, 300});
    // The release comes before the click, and each moment carries the position of its own frame.
    EXPECT_THAT(PointerLog::log(), ElementsAre("Gift:down@310,290", "Gift:up@320,300", "Gift:click@320,300"));
}

TEST_F(Pointers, PointerOverTheInterfaceByIdAndByPosition) {
    box(&canvas->object(), "Hud", {540, 1800}, {1080, 240});
    // Asking by position tests the elements at once and needs no processed pointer. Asking by id,
    // below, answers from what earlier frames recorded for that pointer.
    EXPECT_TRUE(EventSystem::instance().isPointerOverUi(Vec2{100, 1850}));
    EXPECT_FALSE(EventSystem::instance().isPointerOverUi(Vec2{100, 500}));

    // Touch 0 on the interface, touch 1 on the world.
    frame({{0, {100, 1850}, {0, 0}, true, true, false}, {1, {100, 500}, {0, 0}, true, true, false}});
    EXPECT_TRUE(EventSystem::instance().isPointerOverUi(0));
    EXPECT_FALSE(EventSystem::instance().isPointerOverUi(1));
    EXPECT_FALSE(EventSystem::instance().isPointerOverUi(7));  // never seen
    // Touch 1 slides up onto the bar.
    frame({{0, {100, 1850}, {0, 0}, false, true, false}, {1, {100, 1790}, {0, 1290}, false, true, false}});
    // The bar covers y from 1680 to 1920. The answer follows where the touch is now, not where it
    // was first put down.
    EXPECT_TRUE(EventSystem::instance().isPointerOverUi(1));
    // Hidden elements are not there.
    canvas->setEnabled(false);
    EXPECT_FALSE(EventSystem::instance().isPointerOverUi(Vec2{100, 1850}));
}

TEST_F(Pointers, PressesOffTheInterfaceGoToTheColliderUnderThePointer) {
    SceneObject* cafe = make("Cafe");
    cafe->addComponent<PointerLog>();
    // Stands in for a collider test: the left part of the screen, up to x 500, belongs to the cafe
    // and the rest to nothing.
    EventSystem::instance().setWorldPicker([&](Vec2 p) { return p.x < 500 ? cafe : nullptr; });
    box(&canvas->object(), "Hud", {540, 1800}, {1080, 240});

    tap({200, 400});
    EXPECT_THAT(PointerLog::log(), ElementsAre("Cafe:down@200,400", "Cafe:up@200,400", "Cafe:click@200,400"));
    PointerLog::log().clear();
    // Released off it: no click. Pressed over the interface: the world hears nothing.
    down({200, 400});
    // The picker finds nothing at x 800, yet the release still goes to the object that took the
    // press, so it is not left waiting for one.
    up({800, 400});
    // The picker alone would choose the cafe at x 200, but the bar covers y 1800 and the interface
    // is asked first.
    tap({200, 1800});
    EXPECT_THAT(PointerLog::log(), ElementsAre("Cafe:down@200,400", "Cafe:up@800,400"));
}

class Joysticks : public Pointers {
protected:
    // Gives back a stick that has already started. The base and knob must be handed over before
    // the step, since that is when a floating base is hidden.
    Joystick* makeJoystick(JoystickMode mode) {
        // The lower half of the screen is the joystick's area.
        RectTransform* area = element(&canvas->object(), "Joystick", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0});
        RectTransform* base =
            element(&area->object(), "Base", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
        base->object().addComponent<UiImage>()->setSprite(Sprite::load("JoystickBase"));
        RectTransform* knob =
            element(&base->object(), "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
        knob->object().addComponent<UiImage>()->setSprite(Sprite::load("JoystickKnob"));
        auto* j = area->object().addComponent<Joystick>();
        j->setMode(mode);
        j->setParts(base, knob);
        step();  // starts: a floating base hides
        return j;
    }
    static void expectNear(Vec2 got, Vec2 want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    }
};

TEST_F(Joysticks, AFloatingStickAppearsUnderTheThumbAndPointsAtIt) {
    Joystick* j = makeJoystick(JoystickMode::Floating);
    RectTransform* base = j->background();
    EXPECT_FALSE(base->object().activeSelf());
    EXPECT_EQ(j->direction(), Vec2{0});

    // The press point becomes the stick's centre, so the direction is zero however far this is
    // from the middle of the area.
    down({300, 400});
    EXPECT_TRUE(base->object().activeSelf());
    expectNear(base->screenRect().center(), {300, 400}, "base under the thumb");
    EXPECT_EQ(j->direction(), Vec2{0});

    // 75 pixels to the right over a radius of 150 gives 0.5.
    moveTo({375, 400}, {300, 400});  // half the base's radius of 150
    expectNear(j->direction(), {0.5f, 0}, "half way right");
    expectNear(j->handle()->screenRect().center(), {375, 400}, "knob under the thumb");

    // The offset of 300 is cut to the radius of 150, so the knob stops at 400 - 150 = 250 while
    // the thumb goes on to 100.
    moveTo({300, 100}, {375, 400});  // twice the radius down: clamped to length 1
    expectNear(j->direction(), {0, -1}, "clamped");
    expectNear(j->handle()->screenRect().center(), {300, 250}, "knob on the rim");
    expectNear(base->screenRect().center(), {300, 400}, "a floating base stays put");

    up({300, 100});
    EXPECT_EQ(j->direction(), Vec2{0});
    EXPECT_FALSE(base->object().activeSelf());
    EXPECT_FALSE(j->isHeld());
}

TEST_F(Joysticks, ADynamicStickDragsItsBaseAlong) {
    Joystick* j = makeJoystick(JoystickMode::Dynamic);
    down({300, 400});
    // The base follows by just the excess, 450 - 150 = 300, which takes its centre from 300 to 600
    // and leaves the thumb on the rim.
    moveTo({750, 400}, {300, 400});  // 450 right: 300 past the rim
    expectNear(j->direction(), {1, 0}, "full right");
    expectNear(j->background()->screenRect().center(), {600, 400}, "base pulled after the thumb");
    // Measured from the moved centre this is 150 straight up. From the first centre at x 300 it
    // would still point mostly right.
    moveTo({600, 550}, {750, 400});  // back inside the moved base
    expectNear(j->direction(), {0, 1}, "up from the new centre");
    up({600, 550});
    EXPECT_EQ(j->direction(), Vec2{0});
}

TEST_F(Joysticks, AFixedStickStaysAndANeutralZoneReadsZero) {
    Joystick* j = makeJoystick(JoystickMode::Fixed);
    // A share of the radius: 0.2 of 150 is 30 pixels around the centre.
    j->setDeadZone(0.2f);
    const Vec2 centre = j->background()->screenRect().center();
    EXPECT_TRUE(j->background()->object().activeSelf());
    // A fixed stick measures from its own centre, not from the press point, so this press is
    // already 20 pixels off, or 0.13, and falls inside the zone.
    down(centre + Vec2{20, 0});
    EXPECT_EQ(j->direction(), Vec2{0});
    moveTo(centre + Vec2{-60, 0}, centre + Vec2{20, 0});
    // 60 / 150 = 0.4. The value is not stretched to start from zero at the edge of the zone.
    expectNear(j->direction(), {-0.4f, 0}, "outside the neutral zone");
    up(centre);
    expectNear(j->background()->screenRect().center(), centre, "still in place");
}

TEST_F(Joysticks, AScriptedDirectionStandsInForTheThumbWhileSet) {
    Joystick* j = makeJoystick(JoystickMode::Floating);
    down({300, 400});
    moveTo({450, 400}, {300, 400});
    // The scripted value replaces the thumb's when it is read; the held thumb goes on being
    // tracked underneath.
    InputState::instance().setScriptedJoystick(Vec2{0, -0.5f});
    expectNear(j->direction(), {0, -0.5f}, "scripted");
    // The input state is shared by the whole program, so the scripted value has to be taken away
    // before the test ends.
    InputState::instance().setScriptedJoystick(std::nullopt);
    expectNear(j->direction(), {1, 0}, "the thumb again");
    up({450, 400});
}

TEST_F(Joysticks, ButtonsOverTheJoystickAreaKeepTheirPresses) {
    Button* b = button("Upgrade", {100, 300});
    b->object().setAsFirstSibling();  // drawn under the joystick's area
    Joystick* j = makeJoystick(JoystickMode::Floating);
    // The area was added later and covers y from 0 to 960, the button included. The press must
    // still find the button, and the stick must not take hold as well.
    tap({100, 300});
    EXPECT_EQ(clicks("Upgrade"), 1);
    EXPECT_FALSE(j->background()->object().activeSelf());

    // A second thumb may steer while the first presses a button.
    frame({{0, {100, 300}, {0, 0}, true, true, false}, {1, {700, 300}, {0, 0}, true, true, false}});
    // The second thumb moves 150 up, a full radius. The pointers are told apart by id, so steering
    // with 1 does not release the button held by 0.
    frame({{0, {100, 300}, {0, 0}, false, true, false}, {1, {700, 450}, {0, 150}, false, true, false}});
    expectNear(j->direction(), {0, 1}, "second thumb");
    EXPECT_TRUE(b->isPressed());
}

}  // namespace
