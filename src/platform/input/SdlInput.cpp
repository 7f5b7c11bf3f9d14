/*
 * Translates SDL events into calls on InputState, with positions in pixels from the bottom-left
 * corner, the module's own button numbers and sticks in -1..1. What it keeps between events is the
 * list of open game controllers, which changes as SDL reports devices coming and going.
 * Controllers are opened only while SDL's controller subsystem is up, which startControllers()
 * sees to; stopControllers() closes those that are left before it shuts the subsystem down.
 */
#include "platform/input/SdlInput.h"

#include "platform/app/Screen.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Controllers that feed() opened and nobody has closed yet. SDL reports buttons and sticks only
// for an open controller, so the handles stay here until removal or shutdown.
std::vector<SDL_GameController*>& Controllers() {
    static std::vector<SDL_GameController*> list;
    return list;
}

// SDL's mouse coordinates are window points from the top-left.
Vec2 MousePixel(int x, int y) {
    // Points become pixels before y is flipped: at a scale of 2 and a height of 1000, y = 100
    // becomes 1000 - 200 = 800.
    const float scale = Screen::dpiScale();
    return {static_cast<float>(x) * scale,
            static_cast<float>(Screen::height()) - static_cast<float>(y) * scale};
}

// SDL's finger coordinates are 0..1 across the window, from the top-left.
Vec2 FingerPixel(float x, float y) {
    // A fraction of the screen needs no dpi scale: y = 0.25 at a height of 1000 becomes 750.
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// SDL numbers the middle button 2 and the right one 3, so its numbers cannot be passed on as they
// are. Extra buttons give -1, which InputState does not count as a valid mouse button.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// For a button without a PadButton, such as a shoulder button, this returns false and leaves out
// unset, so the caller must check the result before reading it.
bool PadButtonOf(uint8_t sdlButton, PadButton& out) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        default:
            return false;
    }
}

void StickMoved(InputState& state, uint8_t axis, int16_t raw) {
    // The raw range is lopsided, -32768 to 32767. Dividing by 32767 makes a full push exactly 1 on
    // one side, and the clamp brings the other end, about -1.00003, back to -1.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // SDL's sticks point down for positive y; ours point up.
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            state.analogAxisChanged(AnalogAxis::Horizontal, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            state.analogAxisChanged(AnalogAxis::Vertical, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            state.analogAxisChanged(AnalogAxis::MouseX, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            state.analogAxisChanged(AnalogAxis::MouseY, -v);
            break;
        // The triggers end up here and are ignored.
        default:
            break;
    }
}

}  // namespace

void SdlInput::feed(InputState& state, const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL send further key-down events marked as repeats; only the real
            // press is passed on.
            if (e.key.repeat == 0) state.keyChanged(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        // SDL also reports fingers as a mouse and the mouse as a finger; we make our own stand-ins.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) state.mouseMovedTo(MousePixel(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The position goes first, so the press or release lands where the click happened even
            // if no motion event came before it.
            state.mouseMovedTo(MousePixel(e.button.x, e.button.y));
            state.mouseButtonChanged(MouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const Vec2 p = FingerPixel(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN)
                state.fingerDown(e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION)
                state.fingerMoved(e.tfinger.fingerId, p);
            else
                state.fingerUp(e.tfinger.fingerId, p);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            StickMoved(state, e.caxis.axis, e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (PadButtonOf(e.cbutton.button, b))
                state.padButtonChanged(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
                // Here `which` is a device index, but in the removal event it is an instance id,
                // hence the different lookup there.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    Controllers().push_back(pad);
                    const char* name = SDL_GameControllerName(pad);
                    Log::info(std::string("input: game controller ") + (name ? name : "without a name"));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                auto& list = Controllers();
                // The handle has to leave the list, or stopControllers() would close it a second
                // time.
                list.erase(std::remove(list.begin(), list.end(), pad), list.end());
                SDL_GameControllerClose(pad);
                // A stick that vanished mid-push must not keep steering.
                for (AnalogAxis a :
                     {AnalogAxis::Horizontal, AnalogAxis::Vertical, AnalogAxis::MouseX, AnalogAxis::MouseY})
                    state.analogAxisChanged(a, 0);
            }
            break;
        case SDL_WINDOWEVENT:
            // Once the focus is gone, key releases go to another window, so a key held now might
            // never be reported as up.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.releaseAll();
            break;
        default:
            break;
    }
}

bool SdlInput::startControllers(const char*& error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // Set only on failure. The text belongs to SDL and a later SDL error may overwrite it, so
        // read it right away.
        error = SDL_GetError();
        return false;
    }
    return true;
}

// The handles are closed while the subsystem is still up. Clearing the list and checking
// SDL_WasInit make this harmless to call twice or after a failed start.
void SdlInput::stopControllers() {
    for (SDL_GameController* pad : Controllers())
        SDL_GameControllerClose(pad);
    Controllers().clear();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace platform
