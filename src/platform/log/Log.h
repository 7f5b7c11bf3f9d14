#pragma once

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The debug log: plain lines with a level. Keeps the last lines for reports; tests capture it.
class Log {
public:
    static constexpr size_t kKeptLines = 200;

    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }

    // "{0}" and "{1}" style positional formatting.
    template <class... Args>
    static void infoFormat(std::string_view format, const Args&... args) {
        write(LogLevel::Info, Format(format, args...));
    }
    template <class... Args>
    static void errorFormat(std::string_view format, const Args&... args) {
        write(LogLevel::Error, Format(format, args...));
    }

    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        std::vector<std::string> texts;
        (texts.push_back(ToText(args)), ...);
        return FormatTexts(format, texts);
    }
    static std::string FormatTexts(std::string_view format, const std::vector<std::string>& args);

    static void write(LogLevel level, std::string_view line);

    struct Line {
        LogLevel level;
        std::string text;
    };
    static const std::deque<Line>& recent();
    static void setEcho(bool echo);  // copy lines to stderr (on by default)
    static void clearRecent();

    // Every line written while a capture lives is also appended to it.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& lines() const { return lines_; }
        bool contains(std::string_view text) const;
        size_t count(LogLevel level) const;

    private:
        friend class Log;
        std::vector<Line> lines_;
    };

private:
    template <class T>
    static std::string ToText(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace platform
