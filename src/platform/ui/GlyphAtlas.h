#pragma once

// Glyphs rasterised on demand into one shared image, per face and pixel size. When the image is
// full it starts over empty and its generation changes: whoever kept texture coordinates from an
// older generation lays its text out again.

#include "platform/math/Math.h"
#include "platform/ui/UiTexture.h"

#include <cstdint>
#include <unordered_map>

namespace platform {

class Font;

struct AtlasGlyph {
    Vec2 uvMin{0}, uvMax{0};  // uvMin on the glyph's top-left corner
    // The glyph's box around the pen position on the baseline, in raster pixels, y up.
    float left = 0, right = 0, top = 0, bottom = 0;
    bool empty() const { return right <= left || top <= bottom; }
};

class GlyphAtlas {
public:
    static GlyphAtlas& instance();
    explicit GlyphAtlas(int size = 1024);

    // The glyph drawn at `pixelSize` pixels per em; valid until the generation changes.
    const AtlasGlyph& glyph(const Font& font, char32_t codepoint, int pixelSize);

    UiTexture& texture() { return texture_; }
    uint32_t generation() const { return generation_; }
    void clear();

    // The raster size text of `pixels` pixels per em is drawn from: sizes are grouped so that a text
    // that grows or shrinks does not rasterise a new set of glyphs every frame.
    static int rasterSize(float pixels);

private:
    UiTexture texture_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    uint32_t generation_ = 1;
};

}  // namespace platform
