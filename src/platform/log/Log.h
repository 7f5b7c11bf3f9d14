#pragma once

#include <cstddef>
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
    // The last kKeptLines lines, oldest first. A ring whose places and texts are reused, so that
    // logging in steady play allocates nothing once the texts have their room.
    class Recent {
    public:
        class Iterator {
        public:
            Iterator(const Recent& ring, size_t index) : ring_(&ring), index_(index) {}
            const Line& operator*() const { return (*ring_)[index_]; }
            const Line* operator->() const { return &(*ring_)[index_]; }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }

        private:
            const Recent* ring_;
            size_t index_;
        };

        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const Line& operator[](size_t i) const { return places_[(first_ + i) % places_.size()]; }
        const Line& front() const { return (*this)[0]; }
        const Line& back() const { return (*this)[size_ - 1]; }
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, size_}; }

        void push(LogLevel level, std::string_view text);
        void clear() {
            first_ = 0;
            size_ = 0;
        }

    private:
        std::vector<Line> places_;  // grows to kKeptLines once, then is reused
        size_t first_ = 0;
        size_t size_ = 0;
    };
    static const Recent& recent();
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
