#pragma once

// Timed input for scripted runs (--script FILE): one event a line, "TIME VERB ARGS".
//
//   0.5  press 360 200        primary pointer down, and up again in the next frame
//   1.0  pointer down 100 100 primary pointer down (pointer move X Y, pointer up)
//   1.0  axis Horizontal 1    held until changed; also Vertical, Mouse X, Mouse Y; -1..1
//   2.0  key down W           key up K; key tap K: down, and up again in the next frame (Key.h names)
//   2.5  joystick 0 1         the on-screen joystick's direction, held until changed; "joystick off"
//                             gives the joystick back to the thumb
//   3.0  click Canvas/Play    a pointer click on the components of the object at that path
//   9.0  quit
//
// TIME is seconds of game clock and never goes back; an event happens in the input phase of the first
// frame whose game time has reached it. Screen positions are pixels from the bottom-left corner.
// Blank lines and lines starting with '#' are skipped. Every event goes through the same device paths
// as real devices (InputState.h): the pointer verbs are the mouse, `axis` is a controller stick.

#include "platform/input/InputState.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptEvent {
    enum class Verb {
        Press,
        PointerDown,
        PointerMove,
        PointerUp,
        Axis,
        KeyDown,
        KeyUp,
        KeyTap,
        Joystick,
        Click,
        Quit
    };
    double time = 0;
    int line = 0;
    Verb verb = Verb::Quit;
    Vec2 position{0};  // Press, PointerDown, PointerMove; the direction for Joystick
    AnalogAxis axis = AnalogAxis::Horizontal;
    float value = 0;       // Axis
    Key key = Key::None;   // KeyDown, KeyUp, KeyTap
    std::string path;      // Click
    bool release = false;  // Joystick: "joystick off"
};

class InputScript {
public:
    // Every line is read before the run starts; the first bad one gives "FILE:LINE: reason".
    static std::optional<InputScript> parse(std::string_view text, const std::string& fileName,
                                            std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    const std::string& fileName() const { return fileName_; }
    const std::vector<ScriptEvent>& events() const { return events_; }
    double lastTime() const { return events_.empty() ? 0 : events_.back().time; }

private:
    std::string fileName_;
    std::vector<ScriptEvent> events_;
};

// Plays a script into the input state, once per frame in the input phase before the frame's values
// are latched.
class ScriptPlayer {
public:
    // With quitAtEnd the run is asked to stop once the last event (and the release of a last press or
    // tap) has happened.
    ScriptPlayer(InputScript script, bool quitAtEnd);

    void run(InputState& state, double now);
    bool finished() const { return next_ >= script_.events().size() && pending_.empty(); }

private:
    void apply(InputState& state, const ScriptEvent& event);
    void fail(const ScriptEvent& event, const std::string& reason) const;

    InputScript script_;
    bool quitAtEnd_ = false;
    bool quitRequested_ = false;
    size_t next_ = 0;
    std::vector<ScriptEvent> pending_;  // releases of presses and taps, for the next frame
};

}  // namespace platform
