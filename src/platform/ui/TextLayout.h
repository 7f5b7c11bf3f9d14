#pragma once

// Lays a text out in a rectangle: colour tags, line breaks at spaces (a word wider than the line is
// cut between letters), alignment, and the glyph quads to draw it with. Units are the caller's:
// canvas units for the interface.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Font;
class GlyphAtlas;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ORBIT_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
           LowerCenter, LowerRight)

struct TextStyle {
    const Font* font = nullptr;
    float size = 40;  // one em
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    bool richText = true;
    float lineSpacing = 1;
    Color color;
};

struct TextLine {
    std::string text;  // without the markup and without the space it broke at
    float width = 0;
};

struct GlyphQuad {
    Vec2 min{0}, max{0};
    Vec2 uvMin{0}, uvMax{0};  // uvMin on the top-left corner
    Color color;
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<GlyphQuad> quads;  // filled only when an atlas is given
    Vec2 extent{0};                // widest line, height of all lines
};

// `rectMin` is the rectangle's bottom-left corner. With an atlas, glyphs are rasterised at
// `rasterSize` pixels per em and scaled to `style.size`.
TextLayout layoutText(std::string_view text, const TextStyle& style, Vec2 rectMin, Vec2 rectSize,
                      GlyphAtlas* atlas = nullptr, int rasterSize = 0);

// The size the text needs: unbounded width, or wrapped at `width` when it is above zero.
Vec2 measureText(std::string_view text, const TextStyle& style, float width = 0);

}  // namespace platform
