#pragma once

// Timed input for scripted runs (--script FILE): one event a line, "TIME VERB ARGS".
//
//   0.5  press 360 200        primary pointer down, and up again in the next frame
//   1.0  pointer down 100 100 primary pointer down (pointer move X Y, pointer up)
//   1.2  press UI/Shop/Buy    X Y may be an object path instead: where it is drawn when the line
//                             comes up (the middle of a screen-canvas element, else the object's
//                             position seen through the main camera)
//   1.0  axis Horizontal 1    held until changed; also Vertical, Mouse X, Mouse Y; -1..1
//   2.0  key down W           key up K; key tap K: down, and up again in the next frame (Key.h names)
//   2.5  joystick 0 1         the on-screen joystick's direction, held until changed; "joystick off"
//                             gives the joystick back to the thumb
//   3.0  click Canvas/Play    a pointer click on the components of the object at that path
//   4.0  goto World/Counter 1 steers the joystick toward a target until within 1 unit (see below)
//   9.0  quit
//
// TIME is seconds of game clock, 0 to CommandLine::kMaxSeconds, and never goes back; an event happens
// in the input phase of the first frame whose game time has reached it. Screen positions are pixels
// from the bottom-left corner. Blank lines and lines starting with '#' are skipped, and so is a UTF-8
// byte order mark. Every event goes through the same device paths as real devices (InputState.h): the
// pointer verbs are the mouse, `axis` is a controller stick.
//
// `goto TARGET [R]` walks the steered object (the one the game names through ScriptPlayer::steer) as
// a thumb would: every frame it sets the joystick to the horizontal direction of the target, seen in
// the main camera's ground frame (up on the stick is the camera's forward along the ground), until the
// object is within R (default 0.5) of the target horizontally; then it lets the joystick go. TARGET is
// an object path (with a '/'), a bare name (the nearest active object of that name), or @Type (the
// nearest active object with a component of that type); the last word is R when it is a number. The
// target is chosen when the line comes up, and one that matches nothing stops the run. A later
// `joystick`, `axis` or `goto` line ends a goto still under way. One that makes no progress for
// kGotoPatience seconds (a wall in the way) gives up, says where it stuck, and the script goes on.

#include "platform/input/InputState.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
struct TypeInfo;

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
        Goto,
        Quit
    };
    enum class Target { Path, Name, Type };
    double time = 0;
    int line = 0;
    Verb verb = Verb::Quit;
    Vec2 position{0};  // Press, PointerDown, PointerMove; the direction for Joystick
    AnalogAxis axis = AnalogAxis::Horizontal;
    float value = 0;                 // Axis
    Key key = Key::None;             // KeyDown, KeyUp, KeyTap
    std::string path;                // Click; Goto: the target as written; Press, PointerDown and
                                     // PointerMove at an object instead of `position`
    bool release = false;            // Joystick: "joystick off"
    Target target = Target::Path;    // Goto
    const TypeInfo* type = nullptr;  // Goto to @Type
    float radius = 0.5f;             // Goto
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
    // Seconds without getting closer before a goto gives up.
    static constexpr double kGotoPatience = 3;

    // With quitAtEnd the run is asked to stop once the last event (and the release of a last press or
    // tap, and the end of a last goto) has happened, but not before `notBefore` seconds of game clock.
    ScriptPlayer(InputScript script, bool quitAtEnd, double notBefore = 0);

    // The object `goto` lines walk: the game names the one its joystick moves, once it starts.
    static void steer(const SceneObject& object);
    static SceneObject* steered();

    void run(InputState& state, double now);
    bool finished() const { return next_ >= script_.events().size() && pending_.empty() && !walk_.event; }

private:
    // A goto under way.
    struct Walk {
        const ScriptEvent* event = nullptr;
        ObjectRef target;
        float best = 0;     // the closest it has come
        double bestAt = 0;  // when it last came closer
    };

    void apply(InputState& state, const ScriptEvent& event, double now);
    void startWalk(InputState& state, const ScriptEvent& event, double now);
    void steerWalk(InputState& state, double now);
    void endWalk(InputState& state);
    void fail(const ScriptEvent& event, const std::string& reason) const;
    std::string where(const ScriptEvent& event) const;

    InputScript script_;
    bool quitAtEnd_ = false;
    double notBefore_ = 0;
    bool quitRequested_ = false;
    size_t next_ = 0;
    std::vector<ScriptEvent> pending_;  // releases of presses and taps, for the next frame
    Walk walk_;
};

}  // namespace platform
