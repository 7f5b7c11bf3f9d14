/*
 * Writes and reads date-times by a culture's pattern and picks the culture in use. format() and
 * parse() walk the same tokens from Tokenize(), so a change to how one treats a letter has to be
 * matched in the other. find() looks names up in the list from known(); current() caches its first
 * result and setCurrent() overwrites that cached pointer. The pointers stay valid because the list
 * is a constant static.
 */
#include "platform/system/Culture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// A run of one repeated pattern letter with its length, or a stretch of literal text: "dd/MM"
// gives d with count 2, the literal "/", then M with count 2.
struct Token {
    char letter = 0;  // 0: literal text
    int count = 0;
    std::string literal;
};

// Other characters are literal, so the capital T of the ISO pattern is copied as it stands, while
// a lower-case t is the AM/PM mark.
bool IsPatternLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
}

std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        size_t j = i;
        if (IsPatternLetter(c)) {
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            tokens.push_back({c, static_cast<int>(j - i), {}});
        } else {
            while (j < pattern.size() && !IsPatternLetter(pattern[j]))
                ++j;
            tokens.push_back({0, 0, std::string(pattern.substr(i, j - i))});
        }
        i = j;
    }
    return tokens;
}

// Pads with zeros up to the width but never cuts: 6 gives "6" at width 1 and "06" at width 2, and
// 15 gives "15" at both.
std::string Number(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// Reads `min`..`max` digits.
bool ReadNumber(std::string_view text, size_t& at, int min, int max, int& value) {
    // Takes as many digits as it can up to max and moves `at` only on success. With min 1 and max
    // 2, "6/" gives 6 and "15/" gives 15; with min 2, "6/" fails.
    size_t n = 0;
    value = 0;
    while (at + n < text.size() && n < static_cast<size_t>(max) &&
           std::isdigit(static_cast<unsigned char>(text[at + n]))) {
        value = value * 10 + (text[at + n] - '0');
        ++n;
    }
    if (n < static_cast<size_t>(min)) return false;
    at += n;
    return true;
}

// Brings locale names to the form find() compares: "de_DE.UTF-8" becomes "de-de", with the
// encoding after '.' or the modifier after '@' cut off.
std::string Normalize(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '.' || c == '@') break;
        out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const Culture*& CurrentCulture() {
    static const Culture* current = nullptr;
    return current;
}

}  // namespace

std::string Culture::format(const DateTime& time) const {
    std::string out;
    for (const Token& t : Tokenize(generalPattern)) {
        switch (t.letter) {
            case 0:
                out += t.literal;
                break;
            case 'y':
                out += Number(time.year(), 4);
                break;
            case 'M':
                out += Number(time.month(), t.count);
                break;
            case 'd':
                out += Number(time.day(), t.count);
                break;
            case 'H':
                out += Number(time.hour(), t.count);
                break;
            case 'h':
                // A 12-hour clock has no hour 0: hours 0 and 12 both print as 12, and 13 prints as
                // 1.
                out += Number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, t.count);
                break;
            case 'm':
                out += Number(time.minute(), 2);
                break;
            case 's':
                out += Number(time.second(), 2);
                break;
            case 't':
                out += time.hour() < 12 ? am : pm;
                break;
        }
    }
    return out;
}

std::optional<DateTime> Culture::parse(std::string_view text) const {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int half = -1;  // -1: 24-hour clock, 0: before noon, 1: after
    bool twelveHour = false;
    size_t at = 0;
    for (const Token& t : Tokenize(generalPattern)) {
        bool ok = true;
        switch (t.letter) {
            case 0:
                ok = text.substr(at, t.literal.size()) == t.literal;
                at += t.literal.size();
                break;
            case 'y':
                ok = ReadNumber(text, at, 4, 4, year);
                break;
            case 'M':
                ok = ReadNumber(text, at, t.count, 2, month);
                break;
            case 'd':
                ok = ReadNumber(text, at, t.count, 2, day);
                break;
            case 'H':
                ok = ReadNumber(text, at, t.count, 2, hour);
                break;
            case 'h':
                twelveHour = true;
                ok = ReadNumber(text, at, t.count, 2, hour) && hour >= 1 && hour <= 12;
                break;
            case 'm':
                ok = ReadNumber(text, at, 2, 2, minute);
                break;
            case 's':
                ok = ReadNumber(text, at, 2, 2, second);
                break;
            case 't':
                if (text.substr(at, am.size()) == am) {
                    half = 0;
                    at += am.size();
                } else if (text.substr(at, pm.size()) == pm) {
                    half = 1;
                    at += pm.size();
                } else {
                    ok = false;
                }
                break;
        }
        // A failed token ends the parse here, so `at` is never past the end of the text when the
        // next token calls substr(), which would throw.
        if (!ok || at > text.size()) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    if (twelveHour) {
        if (half < 0) return std::nullopt;
        // 12 wraps to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 3 PM gives
        // 15.
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    // Apart from the 12-hour value, only the digit counts were checked so far; make() turns down
    // the likes of month 13 or 30 February.
    return DateTime::make(year, month, day, hour, minute, second);
}

const std::vector<Culture>& Culture::known() {
    // The order counts: current() falls back to the first entry, and a bare language takes its
    // first match, so "en" gives en-US and not en-GB.
    static const std::vector<Culture> cultures = {
        {"en-US", "M/d/yyyy h:mm:ss tt", ","}, {"en-GB", "dd/MM/yyyy HH:mm:ss", ","},
        {"de-DE", "dd.MM.yyyy HH:mm:ss", "."}, {"fr-FR", "dd/MM/yyyy HH:mm:ss", "\u202F"},
        {"es-ES", "dd/MM/yyyy H:mm:ss", "."},  {"ja-JP", "yyyy/MM/dd H:mm:ss", ","},
    };
    return cultures;
}

const Culture* Culture::find(std::string_view name) {
    const std::string wanted = Normalize(name);
    if (wanted.empty()) return nullptr;
    for (const Culture& c : known())
        if (Lower(c.name) == wanted) return &c;
    // Without an exact match the language alone decides: "de-at" finds de-DE.
    const std::string language = wanted.substr(0, wanted.find('-'));
    for (const Culture& c : known())
        if (Lower(c.name).substr(0, c.name.find('-')) == language) return &c;
    return nullptr;
}

std::string Culture::environmentName() {
    for (const char* var : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        const std::string v = value;
        // A plain C or POSIX locale in LC_ALL ends the search with an empty name, without trying
        // LANG; find() then gives null and current() falls back to en-US.
        return v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0 ? std::string() : v;
    }
    return {};
}

const Culture& Culture::current() {
    const Culture*& current = CurrentCulture();
    if (!current) {
        current = find(environmentName());
        if (!current) current = &known().front();
    }
    return *current;
}

bool Culture::setCurrent(std::string_view name) {
    const Culture* c = find(name);
    if (c) CurrentCulture() = c;
    return c != nullptr;
}

}  // namespace platform
