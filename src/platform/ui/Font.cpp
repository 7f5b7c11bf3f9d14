/*
 * Loads TrueType files and answers metric questions in the caller's units. get keeps one lazily
 * loaded face per style, built by fromFile. Metrics stay in font units and are multiplied by scale
 * only when asked for, so one cached glyph entry serves every size.
 */
#include "platform/ui/Font.h"

#include "platform/log/Log.h"

#include <stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

// stbtt_fontinfo points into bytes, so the two live together and bytes must not change after
// stbtt_InitFont. Being on the heap, the pair keeps its address when ownership moves to the Font.
struct Font::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {
// Ids are part of the glyph atlas key, so two fonts must not share one.
int g_nextFontId = 1;

const char* StylePath(FontStyle style) {
    return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
}  // namespace

// Defined here because Face is incomplete in the header and unique_ptr needs its full type to
// delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::fromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (face->bytes.empty() || offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->face_ = std::move(face);
    font->path_ = path;
    font->id_ = g_nextFontId++;
    stbtt_GetFontVMetrics(&font->face_->info, &font->ascent_, &font->descent_, &font->lineGap_);
    font->emScale_ = stbtt_ScaleForMappingEmToPixels(&font->face_->info, 1.0f);
    return font;
}

Font* Font::get(FontStyle style) {
    struct Slot {
        std::unique_ptr<Font> font;
        bool tried = false;
    };
    static std::array<Slot, 2> slots;
    Slot& slot = slots[style == FontStyle::Bold ? 1 : 0];
    // Marks the attempt rather than the success, so a missing file isn't opened and logged again
    // on each call.
    if (!slot.tried) {
        slot.tried = true;
        std::string error;
        slot.font = fromFile(StylePath(style), error);
        if (!slot.font) Log::error("text: " + error + " (install fonts-dejavu-core)");
    }
    return slot.font.get();
}

// With 2048 units per em, size 40 turns 1024 font units into 20.
float Font::scale(float size) const {
    return emScale_ * size;
}
float Font::ascent(float size) const {
    return ascent_ * scale(size);
}
float Font::descent(float size) const {
    return descent_ * scale(size);
}
// Descent is negative, so subtracting it adds its depth: 1900 - (-500) + 0 is 2400 units.
float Font::lineHeight(float size) const {
    return (ascent_ - descent_ + lineGap_) * scale(size);
}

// Looks a character up once and caches index and advance together. A character the face lacks gets
// index 0, the missing-glyph shape.
int Font::glyphIndex(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) {
        const int index = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face_->info, index, &advance, &bearing);
        it = glyphs_.emplace(codepoint, std::pair{index, advance}).first;
    }
    return it->second.first;
}

float Font::advance(char32_t codepoint, float size) const {
    // Fills the cache entry that at() reads next; without it a new character would throw.
    glyphIndex(codepoint);
    return glyphs_.at(codepoint).second * scale(size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    return stbtt_GetGlyphKernAdvance(&face_->info, glyphIndex(left), glyphIndex(right)) * scale(size);
}

const void* Font::face() const {
    return &face_->info;
}

}  // namespace platform
