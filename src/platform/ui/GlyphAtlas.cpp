/*
 * Packs glyph bitmaps into one texture from left to right in rows, and remembers where each went.
 * A lookup either returns the stored entry or rasterises at the pen and moves the pen on. When no
 * row is left, clear empties everything and raises the generation, which makes references and
 * coordinates handed out earlier invalid.
 */
#include "platform/ui/GlyphAtlas.h"

#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding a neighbour in
constexpr int kMaxRasterSize = 160;
}  // namespace

GlyphAtlas& GlyphAtlas::instance() {
    // Never freed, like the built-in sprites: its image must not die after the renderer's tables.
    static GlyphAtlas& atlas = *new GlyphAtlas();
    return atlas;
}

GlyphAtlas::GlyphAtlas(int size) : texture_(size, size) {
    clear();
}

void GlyphAtlas::clear() {
    glyphs_.clear();
    std::memset(texture_.pixels(), 0, size_t(texture_.width()) * size_t(texture_.height()) * 4);
    // Every texel white: only alpha carries the glyph, so the quad's colour shows through unchanged.
    for (int y = 0; y < texture_.height(); ++y)
        for (int x = 0; x < texture_.width(); ++x) {
            uint8_t* p = texture_.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
        }
    penX_ = penY_ = rowHeight_ = 0;
    ++generation_;
    texture_.markChanged();
}

int GlyphAtlas::rasterSize(float pixels) {
    // Written as a negation so that NaN also ends here, with zero and negative sizes.
    if (!(pixels > 1)) return 1;
    int size = static_cast<int>(std::lround(pixels));
    // Above 32, rounds to a multiple of 4: 33 becomes 32, 34 becomes 36.
    if (size > 32) size = (size + 2) / 4 * 4;
    return std::min(size, kMaxRasterSize);
}

const AtlasGlyph& GlyphAtlas::glyph(const Font& font, char32_t codepoint, int pixelSize) {
    const int index = font.glyphIndex(codepoint);
    // Face, size and glyph index each have their own bits. Characters sharing a glyph index share
    // one entry.
    const uint64_t key = (uint64_t(font.id()) << 48) | (uint64_t(pixelSize & 0xffff) << 32) | uint32_t(index);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const auto* info = static_cast<const stbtt_fontinfo*>(font.face());
    const float scale = font.scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    AtlasGlyph g;
    if (w <= 0 || h <= 0) return glyphs_.emplace(key, g).first->second;  // a space

    const int atlasSize = texture_.width();
    const int cellW = w + 2 * kPadding, cellH = h + 2 * kPadding;
    // Too big even for an empty atlas. Stored as an empty glyph, since clearing and retrying below
    // would recurse without end.
    if (cellW > atlasSize || cellH > atlasSize) return glyphs_.emplace(key, g).first->second;
    if (penX_ + cellW > atlasSize) {
        penX_ = 0;
        // The next row starts below the tallest cell of this one.
        penY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (penY_ + cellH > atlasSize) {
        clear();
        // Recurses once at most: the cell is known to fit an empty atlas.
        return glyph(font, codepoint, pixelSize);
    }
    std::vector<unsigned char> coverage(size_t(w) * size_t(h));
    stbtt_MakeGlyphBitmap(info, coverage.data(), w, h, w, scale, scale, index);
    const int ox = penX_ + kPadding, oy = penY_ + kPadding;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texture_.pixel(ox + x, oy + y)[3] = coverage[size_t(y) * size_t(w) + size_t(x)];
    texture_.markChanged();

    const float inv = 1.0f / static_cast<float>(atlasSize);
    // Leaves the padding out: in a 1024 atlas, ox 1 and w 10 span 1/1024 to 11/1024.
    g.uvMin = {ox * inv, oy * inv};
    g.uvMax = {(ox + w) * inv, (oy + h) * inv};
    g.left = static_cast<float>(x0);
    g.right = static_cast<float>(x1);
    // stb_truetype's y grows downwards, so a y0 of -12 becomes a top of 12.
    g.top = static_cast<float>(-y0);
    g.bottom = static_cast<float>(-y1);
    penX_ += cellW;
    rowHeight_ = std::max(rowHeight_, cellH);
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace platform
