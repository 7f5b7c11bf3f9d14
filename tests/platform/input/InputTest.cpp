/*
 * Feeds SDL events to the input layer and checks what Input reports in the frames that follow. A
 * test sends events, steps one frame so that they take effect, and then reads keys, axes, buttons
 * and pointers; edges such as down and up last for that one frame, so the place of each step
 * matters. SDL gives mouse positions from the top left and finger positions as fractions of the
 * window, while the results are pixels from the bottom left. The last test needs no frames and
 * checks the conversion between keys, their names and SDL codes.
 */
#include "support/InputFixture.h"
#include "support/SdlEventBuilders.h"

#include "platform/app/Screen.h"
#include "platform/app/SdlEvents.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <sstream>

using namespace platform;
using namespace testing_support;

namespace {

class InputTest : public testing_support::InputFixture {
protected:
    static void send(const SDL_Event& e) { SdlEvents::dispatch(e); }
};

// Lists the current pointers as "index:phase@x,y " in one text, so a comparison also catches a
// pointer too many or in the wrong order.
std::string Phases() {
    std::ostringstream out;
    for (const Pointer& p : Input::pointers()) {
        // Indexed by the numeric value of the phase, so the names must stay in the order of the
        // enum.
        const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Cancelled"};
        out << p.id << ":" << names[static_cast<int>(p.phase)] << "@" << p.position.x << "," << p.position.y
            << " ";
    }
    return out.str();
}

TEST_F(InputTest, KeysGiveTheMovementAxesUnnormalisedAndBeatTheStick) {
    struct Case {
        std::vector<SDL_Keycode> held;
        int16_t stickX;
        float horizontal, vertical;
    };
    // The diagonal of A and W gives -1 and 1, not values shortened to length 1. Outside the dead
    // zone the stick is divided by 32767 without rescaling, so 16384 reads as about 0.5. The far
    // end, -32768, would come to slightly less than -1 by that division and has to be limited.
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{SDLK_d}, 0, 1, 0},
        {{SDLK_a, SDLK_w}, 0, -1, 1},
        {{SDLK_RIGHT, SDLK_DOWN}, 0, 1, -1},
        {{SDLK_a, SDLK_d}, 0, 0, 0},  // opposite keys cancel
        {{}, 16384, 16384 / 32767.0f, 0},
        {{}, 3000, 0, 0},             // inside the dead zone
        {{}, -32768, -1, 0},          // the stick's far end is exactly -1
        {{SDLK_LEFT}, 32767, -1, 0},  // a key direction wins over the stick
    };
    for (const Case& c : cases) {
        for (SDL_Keycode k : c.held)
            send(KeyEvent(k, true));
        send(StickEvent(SDL_CONTROLLER_AXIS_LEFTX, c.stickX));
        step();
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.horizontal) << "case with stick " << c.stickX;
        EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), c.vertical);
        // Everything is let go and a frame is run before the next case, otherwise held keys would
        // carry over and change its axes.
        for (SDL_Keycode k : c.held)
            send(KeyEvent(k, false));
        send(StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 0));
        step();
        EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
    }
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndRepeatsAreIgnored) {
    send(KeyEvent(SDLK_c, true));
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::C));
    EXPECT_TRUE(Input::getKey(Key::C));
    SDL_Event repeat = KeyEvent(SDLK_c, true);
    // SDL marks the key-down events it sends while a key stays held with this flag. Taken as a new
    // press, it would make getKeyDown true a second time.
    repeat.key.repeat = 1;
    send(repeat);
    step();
    EXPECT_FALSE(Input::getKeyDown(Key::C));
    EXPECT_TRUE(Input::getKey(Key::C));
    send(KeyEvent(SDLK_c, false));
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::C));
    EXPECT_FALSE(Input::getKey(Key::C));
    step();
    EXPECT_FALSE(Input::getKeyUp(Key::C));

    // Down and up between two frames: seen as pressed and released in one frame, never held.
    send(KeyEvent(SDLK_SPACE, true));
    send(KeyEvent(SDLK_SPACE, false));
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
    EXPECT_TRUE(Input::getButtonDown("Jump"));
}

TEST_F(InputTest, NamedButtonsFollowTheirKeysAndTheMouse) {
    send(KeyEvent(SDLK_LCTRL, true));
    step();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_FALSE(Input::getButton("Jump"));
    send(KeyEvent(SDLK_LCTRL, false));
    send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10));
    step();
    // Fire1 is still held through the mouse while its up edge is already reported for Ctrl. Code
    // that waits for getButtonUp therefore cannot assume that the button as a whole has been let
    // go.
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_TRUE(Input::getButtonUp("Fire1"));  // Ctrl let go in the same frame
    send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 10, 10));
    send(KeyEvent(SDLK_SPACE, true));
    step();
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_FALSE(Input::getButton("Fire1"));
    EXPECT_TRUE(Input::getButton("Jump"));
}

TEST_F(InputTest, AnUnknownNameReadsNothingAndIsLoggedOnce) {
    Log::Capture log;
    step();
    EXPECT_EQ(Input::getAxis("Sideways"), 0.0f);
    EXPECT_EQ(Input::getAxis("Sideways"), 0.0f);
    EXPECT_FALSE(Input::getButton("Fire2"));
    // Three reads give two errors: the second read of 'Sideways' returns 0 again but adds no line.
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.contains("no axis named 'Sideways'"));
    EXPECT_TRUE(log.contains("no button named 'Fire2'"));
}

TEST_F(InputTest, MouseButtonsAndPositionCountFromTheBottomLeft) {
    Screen::set(720, 1280, 2.0f);  // SDL's mouse is in points: two pixels each
    send(MouseMotionEvent(100, 40));
    send(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 100, 40));
    step();
    // Points become pixels first and then y is turned over: 100,40 is 200,80 from the top left,
    // which is 1280 - 80 = 1200 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vec2(200, 1280 - 80));
    // The numbers are not SDL's, which has the middle button as 2 and the right one as 3. Here 0
    // is left, 1 right and 2 middle, and a number beyond those, such as 5, reads as not held.
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::pointers().empty());  // only the left button stands in for a finger
    send(MouseButtonEvent(SDL_BUTTON_MIDDLE, true, 100, 40));
    step();
    EXPECT_TRUE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButtonDown(1));
    EXPECT_TRUE(Input::getMouseButtonDown(2));
    EXPECT_FALSE(Input::getMouseButton(5));
}

TEST_F(InputTest, MouseAxesAreThisFramesMovement) {
    // The first motion only sets a starting place, and its frame is run so that the movement to
    // get there is not counted in the next one.
    send(MouseMotionEvent(100, 100));
    step();
    send(MouseMotionEvent(130, 90));
    send(MouseMotionEvent(150, 80));
    step();
    // Both motions of the frame add up: x goes from 100 to 150 and y from 100 to 80, which is 20
    // up the screen. Each pixel counts 0.1, giving 5 and 2.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 50 * 0.1f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 20 * 0.1f);  // up the screen is positive
    step();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::getAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, TheMouseStandsInForOneFingerWhileNoFingerTouches) {
    // Writing y as 1280 - 50 cancels the turn from top to bottom, so the pointer is expected at y
    // = 50.
    send(MouseMotionEvent(100, 1280 - 50));
    send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 1280 - 50));
    step();
    EXPECT_EQ(Phases(), "0:Began@100,50 ");
    step();
    EXPECT_EQ(Phases(), "0:Stationary@100,50 ");
    send(MouseMotionEvent(110, 1280 - 60));
    step();
    EXPECT_EQ(Phases(), "0:Moved@110,60 ");
    EXPECT_EQ(Input::getTouch(0).delta, Vec2(10, 10));
    send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 110, 1280 - 60));
    step();
    EXPECT_EQ(Phases(), "0:Ended@110,60 ");
    step();
    // An ended pointer is listed for one frame, so that its end can be seen, and is gone in the
    // next.
    EXPECT_EQ(Input::touchCount(), 0);

    // A click between two frames still begins and then ends.
    send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 110, 1280 - 60));
    send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 110, 1280 - 60));
    // A key pressed and released between two frames shows both edges in one frame. A pointer has a
    // single phase per frame, so its end is put off to the next one.
    step();
    EXPECT_EQ(Phases(), "0:Began@110,60 ");
    step();
    EXPECT_EQ(Phases(), "0:Ended@110,60 ");
    step();
    EXPECT_EQ(Phases(), "");
}

TEST_F(InputTest, FingersKeepTheirIndexAndTheFirstIsMouseButtonZero) {
    // SDL's finger id can be any number; 77 becomes index 0. The place is a fraction counted from
    // the top: 0.5 * 720 = 360, and (1 - 0.25) * 1280 = 960.
    send(FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    step();
    EXPECT_EQ(Phases(), "0:Began@360,960 ");
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_EQ(Input::mousePosition(), Vec2(360, 960));

    send(FingerEvent(SDL_FINGERDOWN, 99, 0.25f, 0.5f));
    send(FingerEvent(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    step();
    EXPECT_EQ(Phases(), "0:Moved@360,640 1:Began@180,640 ");
    EXPECT_EQ(Input::getTouch(0).delta, Vec2(0, -320));
    // The finger moved from y 960 to 640, a delta of -320, and at 0.1 per pixel that is -32.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -32.0f);  // a one-finger drag is the mouse axes
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));

    send(FingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f));
    step();
    EXPECT_EQ(Phases(), "0:Ended@360,640 1:Stationary@180,640 ");
    EXPECT_TRUE(Input::getMouseButtonUp(0));

    // A new finger takes the lowest free index; the second finger keeps its own.
    send(FingerEvent(SDL_FINGERDOWN, 5, 0.0f, 1.0f));
    step();
    EXPECT_EQ(Phases(), "0:Began@0,0 1:Stationary@180,640 ");
    EXPECT_TRUE(Input::getMouseButtonDown(0));

    SDL_Event lostFocus{};
    lostFocus.type = SDL_WINDOWEVENT;
    lostFocus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(lostFocus);
    step();
    // Fingers that were down are cancelled, not ended, so a game can tell a lost touch from a
    // lifted one. They keep their last place and are gone a frame later.
    EXPECT_EQ(Phases(), "0:Cancelled@0,0 1:Cancelled@180,640 ");
    step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(InputTest, SdlsOwnStandInsAreIgnored) {
    // SDL reports each finger as a mouse as well, and the mouse as a finger; we make our own.
    SDL_Event fromTouch = MouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10);
    // These ids are how SDL marks a mouse event made from a touch and, below, a finger event made
    // from the mouse. If they were let through, one touch would count as a finger and as a mouse
    // button at once.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    send(fromTouch);
    SDL_Event fromMouse = FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    send(fromMouse);
    step();
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FocusLossLetsGoOfHeldKeys) {
    send(KeyEvent(SDLK_w, true));
    step();
    EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
    SDL_Event lostFocus{};
    lostFocus.type = SDL_WINDOWEVENT;
    lostFocus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(lostFocus);
    step();
    // No key-up event was sent: losing the focus by itself gives the up edge. Without it W would
    // stay held if it were released while another window had the focus.
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
}

TEST(KeyNames, RoundTripAndAcceptAliases) {
    // Starts at 1, so the key with the value 0 is left out of the round trip.
    for (int i = 1; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_EQ(keyFromName("leftalt"), Key::LeftAlt);
    EXPECT_EQ(keyFromName("LeftControl"), Key::LeftCtrl);
    EXPECT_EQ(keyFromName("7"), Key::Digit7);
    EXPECT_EQ(keyFromName("Jump"), std::nullopt);
    EXPECT_EQ(keyFromSdl(SDLK_y), Key::Y);
    EXPECT_EQ(keyFromSdl(SDLK_LALT), Key::LeftAlt);
    EXPECT_EQ(keyFromSdl(SDLK_F12), Key::F12);
    // The two lookups say "no such key" differently: an SDL code without a key here gives
    // Key::None, while an unknown name gives an empty optional.
    EXPECT_EQ(keyFromSdl(SDLK_CAPSLOCK), Key::None);
}

}  // namespace
