/*
 * Splits text with colour tags into runs of a single colour. parseRichText() scans for opening
 * brackets and keeps a stack of colours; each tag it recognises first sends the plain text before
 * it to Append() under the current colour, then pushes or pops. A tag counts as an opening one
 * only if parseColor() can read its value, and whatever is not recognised stays in the text as
 * written.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower() is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const std::array<std::pair<std::string_view, Color>, 12> kNamedColors{{
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"clear", {0, 0, 0, 0}},
}};

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) return;
    // Neighbours of equal colour merge, so a tag that repeats the current colour does not split a
    // run.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color});
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    // Only a full pair of quotes is removed. A lone one stays and makes the text unreadable as a
    // colour.
    if (!text.empty() && text.front() == '"' && text.size() >= 2 && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        for (const auto& [name, color] : kNamedColors)
            if (EqualsIgnoreCase(name, text)) return color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    // Needs two digits from i on, which the size cases below guarantee. "80" gives 8 * 16 + 0 =
    // 128, about 0.502.
    auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
    switch (hex.size()) {
        case 3:
            // One digit over 15 equals that digit doubled over 255: 8 / 15 is the same as 136 /
            // 255.
            return Color{HexDigit(hex[0]) / 15.0f, HexDigit(hex[1]) / 15.0f, HexDigit(hex[2]) / 15.0f, 1};
        case 6:
            return Color{pair(0), pair(2), pair(4), 1};
        case 8:
            return Color{pair(0), pair(2), pair(4), pair(6)};
        default:
            return std::nullopt;
    }
}

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour is never popped, so back() is valid throughout.
    std::vector<Color> stack{base};
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i);
        // With no closing bracket ahead, no later tag can be complete either; the rest goes out as
        // plain text after the loop.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = false;
        if (EqualsIgnoreCase(tag, "/color")) {
            // A closing tag with nothing open is text, as it would be anywhere else.
            known = stack.size() > 1;
            if (known) {
                Append(runs, text.substr(plainStart, i - plainStart), stack.back());
                stack.pop_back();
            }
        } else if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
            if (std::optional<Color> c = parseColor(tag.substr(6))) {
                known = true;
                Append(runs, text.substr(plainStart, i - plainStart), stack.back());
                stack.push_back(*c);
            }
        }
        if (known) {
            i = close + 1;
            plainStart = i;
        } else {
            // Steps over the bracket alone, not up to close, so that a real tag starting after a
            // stray bracket is still found.
            ++i;
        }
    }
    // Colours still open here last to the end. Empty input yields no runs at all.
    Append(runs, text.substr(plainStart), stack.back());
    return runs;
}

}  // namespace platform
