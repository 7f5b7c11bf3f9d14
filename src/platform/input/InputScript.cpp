#include "platform/input/InputScript.h"

#include "platform/app/App.h"
#include "platform/input/Pointer.h"
#include "platform/scene/World.h"
#include "platform/time/FrameLoop.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Events this close to a frame's time happen in that frame, despite rounding of the clock.
constexpr double kTimeSlack = 1e-9;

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
std::vector<Word> Split(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

std::optional<double> Number(std::string_view text) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

class LineParser {
public:
    LineParser(std::string_view line, std::vector<Word> words) : line_(line), words_(std::move(words)) {}

    std::string error;

    bool parse(ScriptEvent& e) {
        auto time = Number(words_[0].text);
        if (!time || *time < 0)
            return fail("expected a time in seconds, got '" + std::string(words_[0].text) + "'");
        e.time = *time;
        if (words_.size() < 2) return fail("no verb after the time");
        const std::string_view verb = words_[1].text;
        if (verb == "press") return position(e, ScriptEvent::Verb::Press, 2) && end(4);
        if (verb == "pointer") {
            if (words_.size() < 3) return fail("'pointer' needs down, move or up");
            const std::string_view how = words_[2].text;
            if (how == "down") return position(e, ScriptEvent::Verb::PointerDown, 3) && end(5);
            if (how == "move") return position(e, ScriptEvent::Verb::PointerMove, 3) && end(5);
            if (how == "up") return (e.verb = ScriptEvent::Verb::PointerUp, end(3));
            return fail("'pointer' needs down, move or up, not '" + std::string(how) + "'");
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
                return fail("'key' needs down, up or tap, not '" + std::string(how) + "'");
            if (words_.size() < 4) return fail("'key " + std::string(how) + "' needs a key name");
            auto key = keyFromName(words_[3].text);
            if (!key) return fail("unknown key '" + std::string(words_[3].text) + "'");
            e.key = *key;
            return end(4);
        }
        if (verb == "axis") return axis(e);
        if (verb == "joystick") {
            e.verb = ScriptEvent::Verb::Joystick;
            if (words_.size() == 3 && words_[2].text == "off") return (e.release = true);
            if (!numbers(2, e.position, "'joystick' needs X Y (or off)")) return false;
            if (std::fabs(e.position.x) > 1 || std::fabs(e.position.y) > 1)
                return fail("joystick X and Y are -1..1");
            // The joystick's direction is never longer than 1.
            if (glm::length(e.position) > 1) e.position = glm::normalize(e.position);
            return end(4);
        }
        if (verb == "click") {
            e.verb = ScriptEvent::Verb::Click;
            if (words_.size() < 3) return fail("'click' needs the path of an object");
            e.path = std::string(Trim(line_.substr(words_[2].offset)));
            return true;
        }
        if (verb == "quit") return (e.verb = ScriptEvent::Verb::Quit, end(2));
        return fail("unknown verb '" + std::string(verb) + "'");
    }

private:
    bool fail(std::string reason) {
        error = std::move(reason);
        return false;
    }
    bool end(size_t words) {
        if (words_.size() > words)
            return fail("unexpected '" + std::string(words_[words].text) + "' at the end");
        return true;
    }
    bool numbers(size_t first, Vec2& out, const char* need) {
        if (words_.size() < first + 2) return fail(need);
        auto x = Number(words_[first].text);
        if (!x) return fail("expected a number, got '" + std::string(words_[first].text) + "'");
        auto y = Number(words_[first + 1].text);
        if (!y) return fail("expected a number, got '" + std::string(words_[first + 1].text) + "'");
        out = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
        return true;
    }
    bool position(ScriptEvent& e, ScriptEvent::Verb verb, size_t first) {
        e.verb = verb;
        return numbers(first, e.position, "needs a screen position X Y in pixels");
    }
    bool axis(ScriptEvent& e) {
        e.verb = ScriptEvent::Verb::Axis;
        if (words_.size() < 4) return fail("'axis' needs a name and a value");
        // The name may hold a space ("Mouse X"): it is everything between the verb and the value.
        const Word& last = words_.back();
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
            return fail("unknown axis '" + std::string(name) + "' (Horizontal, Vertical, Mouse X, Mouse Y)");
        auto value = Number(last.text);
        if (!value) return fail("expected an axis value, got '" + std::string(last.text) + "'");
        if (std::fabs(*value) > 1) return fail("axis values are -1..1, not " + std::string(last.text));
        e.value = static_cast<float>(*value);
        return true;
    }

    std::string_view line_;
    std::vector<Word> words_;
};

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, const std::string& fileName,
                                              std::string& error) {
    InputScript script;
    script.fileName_ = fileName;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = Trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;

        ScriptEvent e;
        e.line = lineNumber;
        LineParser parser(line, Split(line));
        bool ok = parser.parse(e);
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

// --- playing --------------------------------------------------------------------------------------

ScriptPlayer::ScriptPlayer(InputScript script, bool quitAtEnd)
    : script_(std::move(script)), quitAtEnd_(quitAtEnd) {}

void ScriptPlayer::run(InputState& state, double now) {
    // Presses and taps of the last frame let go first, so they were down for exactly one frame.
    std::vector<ScriptEvent> releases;
    releases.swap(pending_);
    for (const ScriptEvent& e : releases)
        apply(state, e);

    const auto& events = script_.events();
    while (next_ < events.size() && events[next_].time <= now + kTimeSlack)
        apply(state, events[next_++]);

    if (quitAtEnd_ && !quitRequested_ && finished()) {
        quitRequested_ = true;
        FrameLoop::instance().requestQuit();
    }
}

void ScriptPlayer::apply(InputState& state, const ScriptEvent& e) {
    using Verb = ScriptEvent::Verb;
    switch (e.verb) {
        case Verb::Press: {
            state.mouseMovedTo(e.position);
            state.mouseButtonChanged(0, true);
            ScriptEvent up = e;
            up.verb = Verb::PointerUp;
            pending_.push_back(up);
            break;
        }
        case Verb::PointerDown:
            state.mouseMovedTo(e.position);
            state.mouseButtonChanged(0, true);
            break;
        case Verb::PointerMove:
            state.mouseMovedTo(e.position);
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
            state.setScriptedJoystick(e.release ? std::nullopt : std::optional<Vec2>(e.position));
            break;
        case Verb::Click: {
            SceneObject* target = World::instance().findObject(e.path);
            if (!target) return fail(e, "click: no object '" + e.path + "' in the running scene");
            if (!target->activeInHierarchy()) return fail(e, "click: '" + e.path + "' is not active");
            PointerEvent click;
            click.position = click.pressPosition = Vec2{target->position()};
            // By handle: a click may destroy components of the object or add new ones.
            std::vector<Handle> handles;
            for (const auto& c : target->components())
                handles.push_back(c->handle());
            for (Handle h : handles) {
                Component* c = Ref<Component>::fromHandle(h).get();
                if (c && c->isActiveAndEnabled()) c->onPointerClick(click);
            }
            break;
        }
        case Verb::Quit:
            FrameLoop::instance().requestQuit();
            break;
    }
}

void ScriptPlayer::fail(const ScriptEvent& e, const std::string& reason) const {
    App::fail(script_.fileName() + ":" + std::to_string(e.line) + ": " + reason);
}

}  // namespace platform
