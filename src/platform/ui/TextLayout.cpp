/*
 * Decodes UTF-8 into coloured code points, splits them into lines by measured width, then places
 * each line in the rectangle and, given an atlas, emits a quad per visible glyph. Lines are index
 * ranges into the decoded characters, so both stay together inside layoutText(). measureText()
 * takes the same path without an atlas, which keeps measured and drawn sizes in agreement.
 * Positions have y pointing up.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RichText.h"

#include <algorithm>

namespace platform {

namespace {

struct StyledChar {
    char32_t codepoint;
    Color color;
};

// The lead byte gives the length and each following byte must start with the bits 10. C3 A9 keeps
// 3 from the lead and 0x29 from the second byte: 3 * 64 + 0x29 = 0xE9. A stray continuation byte
// or a sequence cut short becomes U+FFFD.
void Decode(std::string_view s, Color color, std::vector<StyledChar>& out) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b >> 5) == 0x6) {
            len = 2;
        } else if ((b >> 4) == 0xE) {
            len = 3;
        } else if ((b >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= s.size();
            char32_t v = b & (0xFF >> (len + 1));
            for (size_t k = 1; ok && k < len; ++k) {
                const auto c = static_cast<unsigned char>(s[i + k]);
                ok = (c >> 6) == 0x2;
                v = (v << 6) | (c & 0x3F);
            }
            if (ok) {
                cp = v;
            } else {
                // Steps over the lead byte alone, so a good character behind it survives: C3 41
                // yields U+FFFD and then 'A'.
                len = 1;
            }
        }
        out.push_back({cp, color});
        i += len;
    }
}

// The reverse of Decode, used to give each line its text back: 0xE9 becomes C3 A9.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

struct LineSpan {
    size_t begin, end;  // chars [begin, end)
    float width;
};

// These are the places where a line may wrap. A no-break space is not among them, and newlines are
// handled apart in BreakLines.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Width of chars [begin, end) without trailing spaces.
float SpanWidth(const std::vector<StyledChar>& chars, size_t begin, size_t end, const TextStyle& style) {
    // Trailing spaces would push centred and right-aligned lines off their visible letters. They
    // stay in the span and so in the line's text.
    while (end > begin && IsSpace(chars[end - 1].codepoint))
        --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
        w += style.font->advance(chars[i].codepoint, style.size);
        if (i + 1 < end) w += style.font->kerning(chars[i].codepoint, chars[i + 1].codepoint, style.size);
    }
    return w;
}

// Greedy: fills a line until a character overflows, then goes back to the last space and measures
// the rest again on the new line. With letters and spaces 10 wide and a width of 50, "abc def"
// overflows at 'e' (60), ends the first line before the space and restarts at 'd'.
std::vector<LineSpan> BreakLines(const std::vector<StyledChar>& chars, const TextStyle& style, float width) {
    std::vector<LineSpan> lines;
    const bool wrap = style.wrap && width > 0;
    size_t begin = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0;
    size_t i = 0;
    auto finish = [&](size_t end, size_t next) {
        lines.push_back({begin, end, SpanWidth(chars, begin, end, style)});
        begin = i = next;
        lastSpace = SIZE_MAX;
        x = 0;
    };
    while (i < chars.size()) {
        const char32_t c = chars[i].codepoint;
        if (c == '\n') {
            finish(i, i + 1);
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        float adv = style.font->advance(c, style.size);
        if (i > begin) adv += style.font->kerning(chars[i - 1].codepoint, c, style.size);
        // Requiring i > begin gives each line at least one character; otherwise a glyph wider than
        // the rectangle would break at the same place forever. A space may hang over the edge
        // without causing a break.
        if (wrap && !IsSpace(c) && i > begin && x + adv > width + 1e-3f) {
            if (lastSpace != SIZE_MAX) {
                finish(lastSpace, lastSpace + 1);
            } else {
                finish(i, i);
            }
            // Spaces that would start the new line are dropped with the break.
            while (i < chars.size() && IsSpace(chars[i].codepoint))
                begin = ++i;
            continue;
        }
        if (IsSpace(c)) lastSpace = i;
        x += adv;
        ++i;
    }
    // Runs even with nothing left, so an empty text has one empty line and "a\n" has two lines.
    lines.push_back({begin, chars.size(), SpanWidth(chars, begin, chars.size(), style)});
    return lines;
}

std::vector<StyledChar> Chars(std::string_view text, const TextStyle& style) {
    std::vector<StyledChar> chars;
    chars.reserve(text.size());
    if (style.richText) {
        for (const TextRun& run : parseRichText(text, style.color))
            Decode(run.text, run.color, chars);
    } else {
        Decode(text, style.color, chars);
    }
    return chars;
}

// Line spacing counts between baselines, not after the last line. With a spaced line height of 48
// and a glyph height of 46, three lines take 2 * 48 + 46 = 142.
float BlockHeight(const TextStyle& style, size_t lineCount) {
    const float lineHeight = style.font->lineHeight(style.size) * style.lineSpacing;
    const float glyphHeight = style.font->ascent(style.size) - style.font->descent(style.size);
    return lineCount == 0 ? 0 : lineHeight * float(lineCount - 1) + glyphHeight;
}

}  // namespace

TextLayout layoutText(std::string_view text, const TextStyle& style, Vec2 rectMin, Vec2 rectSize,
                      GlyphAtlas* atlas, int rasterSize) {
    TextLayout out;
    if (!style.font) return out;
    const std::vector<StyledChar> chars = Chars(text, style);
    const std::vector<LineSpan> spans = BreakLines(chars, style, rectSize.x);

    const float lineHeight = style.font->lineHeight(style.size) * style.lineSpacing;
    const float height = BlockHeight(style, spans.size());
    float widest = 0;
    for (const LineSpan& s : spans)
        widest = std::max(widest, s.width);
    out.extent = {widest, height};

    // Relies on TextAnchor listing left, centre, right within upper, middle, lower: LowerCenter is
    // 7, giving column 1 and row 2. Reordering the enum would break this.
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    const float rectTop = rectMin.y + rectSize.y;
    // For a rectangle from 0 to 100 and a block 40 high, the top lands at 100, 70 or 40 for upper,
    // middle or lower. Text that is too tall runs out of the rectangle rather than being cut.
    float blockTop = rectTop;
    if (row == 1) blockTop = rectMin.y + rectSize.y * 0.5f + height * 0.5f;
    if (row == 2) blockTop = rectMin.y + height;

    if (atlas && rasterSize <= 0) rasterSize = GlyphAtlas::rasterSize(style.size);
    // Brings atlas pixels back to layout units: glyphs rasterised at 80 for a size of 40 are
    // scaled by 0.5.
    const float k = atlas ? style.size / static_cast<float>(rasterSize) : 0;
    for (size_t l = 0; l < spans.size(); ++l) {
        const LineSpan& s = spans[l];
        TextLine line;
        line.width = s.width;
        for (size_t i = s.begin; i < s.end; ++i)
            Encode(chars[i].codepoint, line.text);
        out.lines.push_back(std::move(line));
        if (!atlas) continue;

        float x = rectMin.x;
        if (column == 1) x = rectMin.x + (rectSize.x - s.width) * 0.5f;
        if (column == 2) x = rectMin.x + rectSize.x - s.width;
        const float baseline = blockTop - style.font->ascent(style.size) - lineHeight * float(l);
        for (size_t i = s.begin; i < s.end; ++i) {
            const char32_t c = chars[i].codepoint;
            // Kerning starts at the second character, as in SpanWidth, so the pen covers the same
            // distance that the alignment was computed from.
            if (i > s.begin) x += style.font->kerning(chars[i - 1].codepoint, c, style.size);
            const AtlasGlyph& g = atlas->glyph(*style.font, c, rasterSize);
            // A glyph with nothing to draw adds no quad, but the pen still advances past it.
            if (!g.empty()) {
                GlyphQuad q;
                q.min = {x + g.left * k, baseline + g.bottom * k};
                q.max = {x + g.right * k, baseline + g.top * k};
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.color = chars[i].color;
                out.quads.push_back(q);
            }
            x += style.font->advance(c, style.size);
        }
    }
    return out;
}

// A width of zero or less turns wrapping off, leaving newlines as the sole breaks. The zero height
// and origin do not matter, since the extent comes from the lines alone.
Vec2 measureText(std::string_view text, const TextStyle& style, float width) {
    if (!style.font) return Vec2{0};
    TextStyle unwrapped = style;
    unwrapped.wrap = width > 0 && style.wrap;
    return layoutText(text, unwrapped, Vec2{0}, Vec2{width > 0 ? width : 0, 0}).extent;
}

}  // namespace platform
