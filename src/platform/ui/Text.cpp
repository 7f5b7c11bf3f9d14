/*
 * Turns a string into textured quads, caching the layout between draws. The setters store plain
 * values and invalidate nothing; relayout() gathers what the result depends on into a key and lays
 * the text out again when that key or the string differs from last time. build() and layout() both
 * go through it before they read layout_. Measuring, for preferredSize() and best fit, passes no
 * atlas and leaves the cache alone.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

#include <cmath>

namespace platform {

ORBIT_REGISTER(Text)

void Text::declare(TypeBuilder<Text>& t) {
    t.field("text", &Text::text_);
    t.field("font", &Text::font_);
    t.field("fontSize", &Text::fontSize_);
    t.field("alignment", &Text::alignment_);
    t.field("wrap", &Text::wrap_);
    t.field("richText", &Text::richText_);
    t.field("lineSpacing", &Text::lineSpacing_);
    t.field("bestFit", &Text::bestFit_);
    t.field("minFontSize", &Text::minFontSize_);
    t.field("outlineColor", &Text::outlineColor_);
    t.field("outlineWidth", &Text::outlineWidth_);
    t.op("SetText", &Text::setText);
}

Text::Text() {
    raycastTarget_ = false;
}

// The size is a parameter so that best fit can try others than fontSize_. The tint is left out:
// build() multiplies it in, so a change of tint needs no new layout.
TextStyle Text::style(float size) const {
    TextStyle s;
    s.font = Font::get(font_);
    s.size = size;
    s.alignment = alignment_;
    s.wrap = wrap_;
    s.richText = richText_;
    s.lineSpacing = lineSpacing_;
    s.color = color_;
    return s;
}

Vec2 Text::preferredSize(float width) const {
    return measureText(text_, style(fontSize_), width);
}

float Text::shownFontSize() const {
    if (!bestFit_) return fontSize_;
    const RectTransform* rt = rectTransform();
    if (!rt) return fontSize_;
    const Vec2 room = rt->size();
    // Whole sizes downwards until it fits; a size halves the work of the next try.
    float lo = std::min(minFontSize_, fontSize_), hi = fontSize_;
    auto fits = [&](float size) {
        const Vec2 need = measureText(text_, style(size), room.x);
        return need.x <= room.x + 1e-3f && need.y <= room.y + 1e-3f;
    };
    if (fits(hi)) return hi;
    // Keeps hi at a size that failed. With sizes 10 to 40 and 30 the largest that fits, it tries
    // 25, 32, 28, 30 and 31, then returns 30. The lower bound itself is not tested, so text too
    // big even for it is still shown at that size.
    while (hi - lo > 0.5f) {
        const float mid = std::floor((lo + hi) * 0.5f);
        // Rounding down can land on lo again, as with 30 and 31; without this exit the range would
        // stop shrinking.
        if (mid <= lo) break;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

void Text::relayout() {
    const RectTransform* rt = rectTransform();
    const UiRect r = rt ? rt->rect() : UiRect{};
    // Glyphs are rasterised at the size they cover on screen, so text stays sharp at any scale.
    const Canvas* canvas = getComponentInParent<Canvas>();
    const bool onScreen = canvas && canvas->mode() == CanvasMode::ScreenSpace;
    const float pixelsPerUnit = onScreen ? std::abs(object().lossyScale().y) : 1.0f;

    Key key;
    key.font = font_;
    key.size = fontSize_;
    key.lineSpacing = lineSpacing_;
    key.alignment = alignment_;
    key.wrap = wrap_;
    key.richText = richText_;
    key.bestFit = bestFit_;
    key.minSize = minFontSize_;
    key.color = color_;
    key.rectMin = r.min;
    key.rectSize = r.size;
    // Taken from the nominal size, because the fitted one would need measuring before the cache
    // could be checked. It makes a change of screen scale reach the key.
    key.raster = GlyphAtlas::rasterSize(fontSize_ * pixelsPerUnit);
    GlyphAtlas& atlas = GlyphAtlas::instance();
    key.atlasGeneration = atlas.generation();
    if (laidOut_ && key == key_ && text_ == keyText_) return;

    shownSize_ = shownFontSize();
    const int raster = GlyphAtlas::rasterSize(shownSize_ * pixelsPerUnit);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = atlas.generation();
        layout_ = layoutText(text_, style(shownSize_), r.min, r.size, &atlas, raster);
        if (atlas.generation() == generation) break;  // the atlas started over half-way: once more
    }
    // Laying out may itself have advanced the generation; keeping the value read earlier would
    // make the next call miss the cache.
    key.atlasGeneration = atlas.generation();
    key_ = key;
    keyText_ = text_;
    laidOut_ = true;
}

const TextLayout& Text::layout() {
    relayout();
    return layout_;
}

void Text::build(UiMesh& out) {
    if (text_.empty()) return;
    relayout();
    const UiTexture* texture = &GlyphAtlas::instance().texture();
    if (outlineWidth_ > 0 && outlineColor_.a > 0) {
        // The glyphs again in the rim's colour, shifted round in eight directions, under the letters.
        const float w = outlineWidth_;
        const Vec2 shifts[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w, -w}, {w, -w}, {-w, w}, {w, w}};
        // The whole rim goes out before the first letter, so no glyph's rim covers its neighbour.
        // Ten glyphs cost 80 rim quads plus 10.
        for (const Vec2& d : shifts)
            for (const GlyphQuad& q : layout_.quads) {
                // The glyph's own alpha counts here but not its colour: a rim of 0.6 around a
                // half-transparent letter comes out at 0.3.
                const Color c{outlineColor_.r * tint_.r, outlineColor_.g * tint_.g, outlineColor_.b * tint_.b,
                              outlineColor_.a * q.color.a * tint_.a};
                out.quad(texture, q.min + d, q.max + d, q.uvMin, q.uvMax, c);
            }
    }
    // Tags colour their words; a tint (a disabled button) still darkens them all alike.
    for (const GlyphQuad& q : layout_.quads) {
        const Color c{q.color.r * tint_.r, q.color.g * tint_.g, q.color.b * tint_.b, q.color.a * tint_.a};
        out.quad(texture, q.min, q.max, q.uvMin, q.uvMax, c);
    }
}

}  // namespace platform
