/*
 * Formats log lines and passes each one to a ring of recent lines, to every living capture and,
 * when echo is on, to stderr. All of this hangs off one shared state, and its mutex is held for
 * the whole of a write, so lines from several threads arrive everywhere in the same order.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Recent recent;
    std::vector<Log::Capture*> captures;
    bool echo = true;
};

// Created at the first call, so static objects elsewhere can log during their own construction.
LogState& state() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

// Works in a single pass, so braces inside an inserted argument are not expanded again. With the
// arguments a and b, "{1}-{0}" gives "b-a"; "{5}" has no argument and vanishes, while "{}" and
// "{x}" are copied as they stand.
std::string Log::FormatTexts(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < args.size()) out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.push(level, line);
    for (Capture* c : s.captures)
        c->lines_.push_back({level, std::string(line)});
    // A string_view need not end in a zero byte, so the length is passed along.
    if (s.echo)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Log::Recent::push(LogLevel level, std::string_view text) {
    Line* place = nullptr;
    // True after clear(), which resets the counts but keeps the places, so their texts are reused.
    if (size_ < places_.size()) {
        place = &places_[(first_ + size_) % places_.size()];
        ++size_;
    } else if (places_.size() < kKeptLines) {
        // Every place is taken and the ring starts at the first (it only turns once full).
        places_.push_back({level, std::string(text)});
        ++size_;
        return;
    } else {
        // Full: the oldest place takes the new line, keeping its text's room.
        place = &places_[first_];
        // With 200 places and first_ at 199, the new line takes place 199 and first_ wraps to 0,
        // now the oldest.
        first_ = (first_ + 1) % places_.size();
    }
    place->level = level;
    place->text.assign(text);
}

const Log::Recent& Log::recent() {
    return state().recent;
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(state().mutex);
    state().echo = echo;
}

void Log::clearRecent() {
    std::lock_guard lock(state().mutex);
    state().recent.clear();
}

// Registers this object's own address, so it must not be copied or moved.
Log::Capture::Capture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

// Without this, write() would append to a capture that no longer exists.
Log::Capture::~Capture() {
    std::lock_guard lock(state().mutex);
    auto& v = state().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Looks at one line at a time and minds case; text spread over two lines is not found.
bool Log::Capture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

size_t Log::Capture::count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace platform
