/*
 * Turns a text of timed lines into input events and plays them into InputState as the clock
 * reaches them. InputScript::parse() reads the whole text through LineParser before anything plays
 * and guarantees that times do not go backwards. ScriptPlayer::run() keeps its place in that list
 * and gives the due events to apply(), which changes mouse, key, axis and joystick state, calls
 * click handlers or starts a walk. A walk lasts over many frames in walk_, and run() steers it
 * until it arrives, is stuck, loses one of its ends or is cut off by another event.
 */
#include "platform/input/InputScript.h"

#include "platform/app/App.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace platform {

namespace {

// Events this close to a frame's time happen in that frame, despite rounding of the clock.
constexpr double kTimeSlack = 1e-9;
// A goto has come closer when it gained this much on its best distance.
constexpr float kGotoProgress = 0.05f;

// A word of the script for an error message, cut short when long.
std::string Quote(std::string_view text) {
    return CommandLine::echo(text, '\'');
}

// The result is a view into `s`, empty when there is nothing but blanks. The carriage return
// counts as blank, so files with CRLF line ends read like those with LF.
std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t begin = s.find_first_not_of(space);
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(space);
    return s.substr(begin, end - begin + 1);
}

// The words of a line, each with where it starts (for the rest of a line, e.g. a path with spaces).
struct Word {
    std::string_view text;
    size_t offset;
};
// A run of spaces and tabs is one gap, so no word is empty. In "2  key tap" the words start at 0,
// 3 and 7.
std::vector<Word> Split(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of a line leave `start` at the end with no word after it.
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

// The whole word must be a finite number: "1.5" passes, while "5s", "1e999", "inf" and "nan" give
// nullopt. position() and target() also use this to tell numbers from parts of a path.
std::optional<double> Number(std::string_view text) {
    // strtod needs a terminated string, and a view into the script is not one.
    std::string s(text);
    char* end = nullptr;
    // strtod reports a value out of range through errno but does not clear an older error.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads one trimmed line that is not empty into a ScriptEvent. Word 0 is the time and word 1 the
// verb; the helpers take the index where their arguments begin. The line is kept beside its words
// because paths and names with spaces are cut from it by offset.
class LineParser {
public:
    // The line and its words are views, so the script's text must outlive the parser. What the
    // event keeps is copied into its own strings.
    LineParser(std::string_view line, std::vector<Word> words) : line_(line), words_(std::move(words)) {}

    std::string error;

    // On false, `error` holds the reason without file and line, which InputScript::parse() puts in
    // front. The event may then be half filled and must be dropped.
    bool parse(ScriptEvent& e) {
        // A line that is not blank has at least one word, so this index exists.
        auto time = Number(words_[0].text);
        if (!time) return fail("expected a time in seconds, got " + Quote(words_[0].text));
        if (*time < 0 || *time > CommandLine::kMaxSeconds)
            return fail("time " + Quote(words_[0].text) + " is outside 0.." +
                        Seconds(CommandLine::kMaxSeconds) + " seconds");
        e.time = *time;
        if (words_.size() < 2) return fail("no verb after the time");
        const std::string_view verb = words_[1].text;
        if (verb == "press") return position(e, ScriptEvent::Verb::Press, 2);
        if (verb == "pointer") {
            if (words_.size() < 3) return fail("'pointer' needs down, move or up");
            const std::string_view how = words_[2].text;
            if (how == "down") return position(e, ScriptEvent::Verb::PointerDown, 3);
            if (how == "move") return position(e, ScriptEvent::Verb::PointerMove, 3);
            // The comma sets the verb first and then returns what end() says about extra words.
            if (how == "up") return (e.verb = ScriptEvent::Verb::PointerUp, end(3));
            return fail("'pointer' needs down, move or up, not " + Quote(how));
        }
        if (verb == "key") {
            if (words_.size() < 3) return fail("'key' needs down, up or tap");
            const std::string_view how = words_[2].text;
            if (how == "down")
                e.verb = ScriptEvent::Verb::KeyDown;
            else if (how == "up")
                e.verb = ScriptEvent::Verb::KeyUp;
            else if (how == "tap")
                e.verb = ScriptEvent::Verb::KeyTap;
            else
                return fail("'key' needs down, up or tap, not " + Quote(how));
            if (words_.size() < 4) return fail("'key " + std::string(how) + "' needs a key name");
            auto key = keyFromName(words_[3].text);
            if (!key) return fail("unknown key " + Quote(words_[3].text));
            e.key = *key;
            return end(4);
        }
        if (verb == "axis") return axis(e);
        if (verb == "joystick") {
            e.verb = ScriptEvent::Verb::Joystick;
            // "off" marks a release, which apply() turns into clearing the scripted direction.
            // That differs from "joystick 0 0", which holds the stick in the middle.
            if (words_.size() == 3 && words_[2].text == "off") return (e.release = true);
            if (!numbers(2, e.position, "'joystick' needs X Y (or off)")) return false;
            // Each part is checked before the length is cut: "joystick 1 1" passes and becomes
            // about (0.71, 0.71), while "joystick 2 0" is an error.
            if (std::fabs(e.position.x) > 1 || std::fabs(e.position.y) > 1)
                return fail("joystick X and Y are -1..1");
            // The joystick's direction is never longer than 1.
            if (glm::length(e.position) > 1) e.position = glm::normalize(e.position);
            return end(4);
        }
        if (verb == "click") {
            e.verb = ScriptEvent::Verb::Click;
            if (words_.size() < 3) return fail("'click' needs the path of an object");
            // The path runs to the end of the line, so it may hold spaces, and there are no extra
            // words to complain about.
            e.path = std::string(Trim(line_.substr(words_[2].offset)));
            return true;
        }
        if (verb == "goto") return target(e);
        if (verb == "quit") return (e.verb = ScriptEvent::Verb::Quit, end(2));
        return fail("unknown verb " + Quote(verb));
    }

private:
    // Returns false so that callers can set the reason and leave in one statement.
    bool fail(std::string reason) {
        error = std::move(reason);
        return false;
    }
    // `words` is how many words the line may have. For "3 quit now" that is 2, and words_[2],
    // "now", is reported.
    bool end(size_t words) {
        if (words_.size() > words) return fail("unexpected " + Quote(words_[words].text) + " at the end");
        return true;
    }
    bool numbers(size_t first, Vec2& out, const char* need) {
        if (words_.size() < first + 2) return fail(need);
        auto x = Number(words_[first].text);
        if (!x) return fail("expected a number, got " + Quote(words_[first].text));
        auto y = Number(words_[first + 1].text);
        if (!y) return fail("expected a number, got " + Quote(words_[first + 1].text));
        out = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
        return true;
    }
    // X Y in pixels, or the path of an object: where it is drawn when the line comes up.
    bool position(ScriptEvent& e, ScriptEvent::Verb verb, size_t first) {
        e.verb = verb;
        // The first word decides: "press 100 200" is a position, "press Menu/Start Button" a path.
        // A path that begins with a number as its own word is thus taken for coordinates. A
        // missing argument goes on to numbers(), which reports it.
        if (words_.size() > first && !Number(words_[first].text)) {
            e.path = std::string(Trim(line_.substr(words_[first].offset)));
            return true;
        }
        return numbers(first, e.position, "needs a screen position X Y in pixels, or an object path") &&
               end(first + 2);
    }
    bool axis(ScriptEvent& e) {
        e.verb = ScriptEvent::Verb::Axis;
        if (words_.size() < 4) return fail("'axis' needs a name and a value");
        // The name may hold a space ("Mouse X"): it is everything between the verb and the value.
        const Word& last = words_.back();
        // In "2 axis Mouse X 0.5" the cut runs from "Mouse" up to "0.5" and is trimmed to "Mouse
        // X".
        const std::string_view name = Trim(line_.substr(words_[2].offset, last.offset - words_[2].offset));
        if (name == "Horizontal")
            e.axis = AnalogAxis::Horizontal;
        else if (name == "Vertical")
            e.axis = AnalogAxis::Vertical;
        else if (name == "Mouse X")
            e.axis = AnalogAxis::MouseX;
        else if (name == "Mouse Y")
            e.axis = AnalogAxis::MouseY;
        else
            return fail("unknown axis " + Quote(name) + " (Horizontal, Vertical, Mouse X, Mouse Y)");
        auto value = Number(last.text);
        if (!value) return fail("expected an axis value, got " + Quote(last.text));
        if (std::fabs(*value) > 1) return fail("axis values are -1..1, not " + Quote(last.text));
        e.value = static_cast<float>(*value);
        return true;
    }
    // goto TARGET [R]: the target may hold spaces; a last word that is a number is the radius.
    bool target(ScriptEvent& e) {
        e.verb = ScriptEvent::Verb::Goto;
        if (words_.size() < 3) return fail("'goto' needs a target: a path, a name or @Type");
        size_t endOfTarget = line_.size();
        // A radius needs a target in front of it, so "goto 5" looks for an object named 5. "goto
        // Tree 2" walks to Tree with radius 2; an object named "Tree 2" needs its radius spelled
        // out, as in "goto Tree 2 1.5".
        if (words_.size() >= 4) {
            if (auto radius = Number(words_.back().text)) {
                if (*radius <= 0) return fail("the goto radius is above 0, not " + Quote(words_.back().text));
                e.radius = static_cast<float>(*radius);
                endOfTarget = words_.back().offset;
            }
        }
        e.path = std::string(Trim(line_.substr(words_[2].offset, endOfTarget - words_[2].offset)));
        // front() is allowed because the radius is cut off only from the fourth word on, which
        // leaves at least one word of target.
        if (e.path.front() == '@') {
            e.target = ScriptEvent::Target::Type;
            // The type is looked up while parsing, so types must be registered before a script is
            // loaded, and an unknown one stops the load. Objects are looked up only when the line
            // is played.
            e.type = TypeRegistry::instance().find(std::string_view(e.path).substr(1));
            if (!e.type) return fail("'goto': unknown component type " + Quote(e.path.substr(1)));
        } else {
            // A slash anywhere makes it the path of one object. Without one it is a name that
            // several objects may share, and startWalk() takes the nearest.
            e.target =
                e.path.find('/') == std::string::npos ? ScriptEvent::Target::Name : ScriptEvent::Target::Path;
        }
        return true;
    }

    std::string_view line_;
    std::vector<Word> words_;
};

}  // namespace

// Gives a whole script or none: the first bad line ends the parse, with `error` as "file:line:
// reason". A text without events is a valid, empty script.
std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& fileName,
                                              std::string& error) {
    InputScript script;
    script.fileName_ = fileName;
    // Editors on some systems start a UTF-8 file with a byte order mark; it is not part of line 1.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    size_t pos = 0;
    // With <=, an empty text or the end after a last newline passes once as an empty line, which
    // is skipped. When no newline is left, eol is the size and pos goes one beyond it, which ends
    // the loop.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        // Blank lines and comments are counted too, so the numbers in messages match those in an
        // editor.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;

        ScriptEvent e;
        e.line = lineNumber;
        LineParser parser(line, Split(line));
        bool ok = parser.parse(e);
        // run() stops at the first event that is not yet due, so an earlier time further down
        // would be played late. Equal times are allowed and keep the order of their lines.
        if (ok && !script.events_.empty() && e.time < script.events_.back().time) {
            std::ostringstream reason;
            reason << "time " << e.time << " is before the line above (" << script.events_.back().time << ")";
            parser.error = reason.str();
            ok = false;
        }
        if (!ok) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + parser.error;
            return std::nullopt;
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    // A folder opens as an empty stream, and a pipe could block the start for ever.
    std::error_code ec;
    // Given an error code, status() does not throw for a missing file. Such a path is neither a
    // folder nor existing, so it passes both tests and is reported when opening fails.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) {
        error = path + ": is a folder, not a script";
        return std::nullopt;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Copying an empty file sets the failure on `text`, not on `in`, so it goes on and parses as
    // an empty script.
    if (in.bad()) {
        error = path + ": cannot read the script";
        return std::nullopt;
    }
    // The temporary text lives until parse() returns, which is long enough because events own
    // their strings.
    return parse(text.str(), path, error);
}

// --- playing --------------------------------------------------------------------------------------

namespace {

// There is one walker for the whole program, kept outside any ScriptPlayer, so the game can name
// it whether or not a script is playing.
ObjectRef& Steered() {
    static ObjectRef object;
    return object;
}

// Height is ignored: a target straight above the walker is at distance 0 and counts as reached.
float GroundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2{b.x - a.x, b.z - a.z});
}

// The joystick direction that walks along `d` on the ground, as a thumb sees it on the screen: up is
// the main camera's forward along the ground, right its right. Without a camera, up is +z.
Vec2 JoystickToward(Vec3 d) {
    Vec3 forward{0, 0, 1};
    if (const Camera* camera = Camera::main()) {
        const Quat q = camera->object().rotation();
        forward = q * Vec3{0, 0, 1};
        forward.y = 0;
        // Looking straight down, the top of the screen is the camera's up.
        if (glm::length(forward) < 1e-3f) forward = q * Vec3{0, 1, 0};
        forward.y = 0;
        // A last resort, so that normalize() below does not get a vector close to zero.
        if (glm::length(forward) < 1e-3f) forward = {0, 0, 1};
    }
    forward = glm::normalize(forward);
    // With up first, forward +z gives right +x, and d = (3, 0, 4) becomes (3, 4) / 5 = (0.6, 0.8).
    // For a camera looking along +x, right is -z, so d = (0, 0, 5) gives (-1, 0), fully left.
    const Vec3 right = glm::cross(Vec3{0, 1, 0}, forward);
    const Vec2 stick{glm::dot(d, right), glm::dot(d, forward)};
    const float length = glm::length(stick);
    // Right above or below the target there is no direction to take, so the stick rests instead of
    // dividing by zero.
    return length > 1e-6f ? stick / length : Vec2{0};
}

// The nearest of the candidates to `from`, horizontally; the first of equals.
template <class List, class ObjectOf>
SceneObject* Nearest(const List& candidates, const SceneObject& from, ObjectOf objectOf) {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& candidate : candidates) {
        SceneObject* o = objectOf(candidate);
        // Walking to itself (or to a part of itself) is no walk.
        if (!o || o->isChildOf(from)) continue;
        const float d = GroundDistance(from.position(), o->position());
        if (d < bestDistance) best = o, bestDistance = d;
    }
    return best;
}

// Objects of that name that are active in the running scene, in tree order. No index keeps objects
// by name, and a goto looks once, when its line comes up. A stack of its own, not recursion: scenes
// may nest deeply.
void ActiveNamed(const std::vector<SceneObject*>& roots, const std::string& name,
                 std::vector<SceneObject*>& out) {
    // Objects are pushed in reverse, here and for children below, so that the first one comes off
    // the stack first and the result is in tree order.
    std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Leaving out an inactive object leaves out all below it as well, since nothing under it
        // is active in the hierarchy.
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (o->name() == name) out.push_back(o);
        stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
    }
}

// Where the object at `path` is drawn: the middle of an element of a screen canvas, or the object's
// position seen through the main camera.
std::optional<Vec2> ScreenPointOf(const std::string& path, std::string& why) {
    // On nullopt, `why` holds the reason; the comma sets it before the empty result is made. The
    // path is looked up at each call, so an object may appear after the script was loaded.
    SceneObject* target = World::instance().findObject(path);
    if (!target) return (why = "no object " + Quote(path) + " in the running scene", std::nullopt);
    if (!target->activeInHierarchy()) return (why = Quote(path) + " is not active", std::nullopt);
    const auto* rect = target->getComponent<RectTransform>();
    const auto* canvas = target->getComponentInParent<Canvas>();
    // An element on a canvas of another mode goes on to the camera below, like any object in the
    // world.
    if (rect && canvas && canvas->mode() == CanvasMode::ScreenSpace) return rect->screenRect().center();
    const Camera* camera = Camera::main();
    if (!camera) return (why = "no main camera to see " + Quote(path) + " through", std::nullopt);
    const Vec3 screen = camera->worldToScreenPoint(target->position());
    // A point behind the camera would still give an X and Y, but nothing is drawn there.
    if (screen.z <= 0) return (why = Quote(path) + " is behind the main camera", std::nullopt);
    return Vec2{screen.x, screen.y};
}

std::string Place(Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

// `notBefore` holds back only the quit that follows the end of the script. A `quit` line acts at
// its own time.
ScriptPlayer::ScriptPlayer(InputScript script, bool quitAtEnd, double notBefore)
    : script_(std::move(script)), quitAtEnd_(quitAtEnd), notBefore_(notBefore) {}

void ScriptPlayer::steer(const SceneObject& object) {
    Steered() = object.ref();
}

// An object marked as destroyed counts as none, even while the reference still leads to it.
SceneObject* ScriptPlayer::steered() {
    SceneObject* o = Steered().get();
    return o && !o->isDestroyed() ? o : nullptr;
}

// Called once per frame, in this order: releases, due events, the walk, then the quit. Releasing
// first lets a press that follows directly on another be seen as a new one.
void ScriptPlayer::run(InputState& state, double now) {
    // Presses and taps of the last frame let go first, so they were down for exactly one frame.
    std::vector<ScriptEvent> releases;
    // Swapped out before applying, so that the releases added by this frame's presses stay in
    // pending_ until the next frame.
    releases.swap(pending_);
    for (const ScriptEvent& e : releases)
        apply(state, e, now);

    const auto& events = script_.events();
    // A long frame may take in several events at once, in script order. next_ moves on before
    // apply() runs, so an event that fails is not tried again.
    while (next_ < events.size() && events[next_].time <= now + kTimeSlack)
        apply(state, events[next_++], now);
    // Comes after the events, so that a walk they ended does not set the joystick once more.
    if (walk_.event) steerWalk(state, now);

    // quitRequested_ keeps the request from being repeated if further frames run before the loop
    // ends.
    if (quitAtEnd_ && !quitRequested_ && finished() && now + kTimeSlack >= notBefore_) {
        quitRequested_ = true;
        FrameLoop::instance().requestQuit();
    }
}

void ScriptPlayer::apply(InputState& state, const ScriptEvent& e, double now) {
    using Verb = ScriptEvent::Verb;
    // The joystick and the axes have one hand on them at a time.
    if (walk_.event && (e.verb == Verb::Joystick || e.verb == Verb::Axis || e.verb == Verb::Goto))
        endWalk(state);
    // Only the verbs that point somewhere replace this by an object's place. The release copied
    // from a press still has the path but does not look it up, so the button comes up even if the
    // object has gone.
    Vec2 at = e.position;
    if ((e.verb == Verb::Press || e.verb == Verb::PointerDown || e.verb == Verb::PointerMove) &&
        !e.path.empty()) {
        std::string why;
        const std::optional<Vec2> drawn = ScreenPointOf(e.path, why);
        if (!drawn) return fail(e, why);
        at = *drawn;
    }
    switch (e.verb) {
        case Verb::Press: {
            state.mouseMovedTo(at);
            state.mouseButtonChanged(0, true);
            // The copy keeps the line of the press and is the first thing run() applies in the
            // next frame.
            ScriptEvent up = e;
            up.verb = Verb::PointerUp;
            pending_.push_back(up);
            break;
        }
        case Verb::PointerDown:
            state.mouseMovedTo(at);
            state.mouseButtonChanged(0, true);
            break;
        case Verb::PointerMove:
            state.mouseMovedTo(at);
            break;
        case Verb::PointerUp:
            state.mouseButtonChanged(0, false);
            break;
        case Verb::Axis:
            state.analogAxisChanged(e.axis, e.value);
            break;
        case Verb::KeyDown:
            state.keyChanged(e.key, true);
            break;
        case Verb::KeyUp:
            state.keyChanged(e.key, false);
            break;
        case Verb::KeyTap: {
            state.keyChanged(e.key, true);
            ScriptEvent up = e;
            up.verb = Verb::KeyUp;
            pending_.push_back(up);
            break;
        }
        case Verb::Joystick:
            // nullopt hands the joystick back to the thumb, while a position, even (0, 0), keeps
            // overriding it.
            state.setScriptedJoystick(e.release ? std::nullopt : std::optional<Vec2>(e.position));
            break;
        case Verb::Click: {
            // A click does not touch the mouse state or test what lies under the pointer. The
            // object's own components are called directly, so it may be covered or off the screen.
            SceneObject* target = World::instance().findObject(e.path);
            if (!target) return fail(e, "click: no object " + Quote(e.path) + " in the running scene");
            if (!target->activeInHierarchy()) return fail(e, "click: " + Quote(e.path) + " is not active");
            PointerEvent click;
            click.position = click.pressPosition = Vec2{target->position()};
            // By handle: a click may destroy components of the object or add new ones.
            std::vector<Handle> handles;
            for (const auto& c : target->components())
                handles.push_back(c->handle());
            for (Handle h : handles) {
                // Looked up and checked just before its call, because the handler before it may
                // have destroyed or disabled this component.
                Component* c = Ref<Component>::fromHandle(h).get();
                if (c && c->isActiveAndEnabled()) c->onPointerClick(click);
            }
            break;
        }
        case Verb::Goto:
            startWalk(state, e, now);
            break;
        case Verb::Quit:
            FrameLoop::instance().requestQuit();
            break;
    }
}

// Chooses the target once; an object that comes nearer later does not replace it. walk_ is filled
// only when both walker and target are found, so a goto that fails leaves no walk behind.
void ScriptPlayer::startWalk(InputState& state, const ScriptEvent& e, double now) {
    SceneObject* self = steered();
    if (!self) return fail(e, "goto: nothing to steer (the game names the object its joystick moves)");
    SceneObject* target = nullptr;
    World& world = World::instance();
    switch (e.target) {
        case ScriptEvent::Target::Path:
            target = world.findObject(e.path);
            if (!target) return fail(e, "goto: no object " + Quote(e.path) + " in the running scene");
            if (!target->activeInHierarchy()) return fail(e, "goto: " + Quote(e.path) + " is not active");
            break;
        case ScriptEvent::Target::Name: {
            std::vector<SceneObject*> named;
            ActiveNamed(world.activeScene().roots(), e.path, named);
            target = Nearest(named, *self, [](SceneObject* o) { return o; });
            if (!target) return fail(e, "goto: no active object named " + Quote(e.path) + " to walk to");
            break;
        }
        case ScriptEvent::Target::Type: {
            std::vector<Component*> found;
            world.findAll(*e.type, false, found);
            target = Nearest(found, *self, [](Component* c) { return &c->object(); });
            if (!target) return fail(e, "goto: no active object with a " + e.type->name + " to walk to");
            break;
        }
    }
    // Points into the event list of script_, which playing does not change. A goto is not among
    // the releases of run(), whose copies last only for that call.
    walk_.event = &e;
    walk_.target = target->ref();
    // The distance at the start is the first best, so patience is counted from now.
    walk_.best = GroundDistance(self->position(), target->position());
    walk_.bestAt = now;
    // Steering at once lets a walker already within the radius arrive before the next event of
    // this frame is applied.
    steerWalk(state, now);
}

void ScriptPlayer::steerWalk(InputState& state, double now) {
    // Refers to the event in script_, not to walk_, so it stays good after endWalk() has cleared
    // the walk.
    const ScriptEvent& e = *walk_.event;
    SceneObject* self = steered();
    SceneObject* target = walk_.target.get();
    // Checked anew each frame, since either end may be destroyed, or the target switched off,
    // while the walk is on.
    if (!self || !target || target->isDestroyed() || !target->activeInHierarchy()) {
        Log::warning(where(e) + ": goto " + Quote(e.path) + ": " + (self ? "the target" : "the walker") +
                     " is gone; letting go");
        return endWalk(state);
    }
    const Vec3 from = self->position();
    const Vec3 to = target->position();
    const float distance = GroundDistance(from, to);
    if (distance <= e.radius) {
        Log::info(where(e) + ": goto " + Quote(e.path) + ": arrived at " + Place(from));
        return endWalk(state);
    }
    // The best distance moves only on a real gain, so jitter does not reset the patience but slow
    // progress adds up. From a best of 5.00, 4.97 changes nothing, while 4.94 becomes the new best
    // and restarts the clock. A detour that does not come closer within kGotoPatience ends the
    // walk.
    if (distance < walk_.best - kGotoProgress) {
        walk_.best = distance;
        walk_.bestAt = now;
    } else if (now - walk_.bestAt >= kGotoPatience - kTimeSlack) {
        char gap[32];
        std::snprintf(gap, sizeof gap, "%.2f", distance);
        Log::warning(where(e) + ": goto " + Quote(e.path) + ": stuck at " + Place(from) + ", " + gap +
                     " from the target at " + Place(to) + "; giving up");
        return endWalk(state);
    }
    // Worked out again each frame because walker, target and camera may all move. The height is
    // set to 0 to match GroundDistance().
    state.setScriptedJoystick(JoystickToward(Vec3{to.x - from.x, 0, to.z - from.z}));
}

// Clears the joystick as well, so apply() calls this before it handles the new event; afterwards
// it would wipe the direction just set.
void ScriptPlayer::endWalk(InputState& state) {
    walk_ = {};
    state.setScriptedJoystick(std::nullopt);
}

std::string ScriptPlayer::where(const ScriptEvent& e) const {
    return script_.fileName() + ":" + std::to_string(e.line);
}

void ScriptPlayer::fail(const ScriptEvent& e, const std::string& reason) const {
    App::fail(where(e) + ": " + reason);
}

}  // namespace platform
