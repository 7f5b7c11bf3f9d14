#pragma once

// A TrueType face read with stb_truetype. Sizes are in the caller's units: a size of 40 makes one em
// 40 units tall, whether the units are canvas units or pixels.

#include "platform/reflect/TypeBuilder.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

enum class FontStyle { Regular, Bold };
ORBIT_ENUM(FontStyle, Regular, Bold)

class Font {
public:
    // The shared face of a style, loaded on first use; null, with one logged error, when its file
    // cannot be read.
    static Font* get(FontStyle style);
    static std::unique_ptr<Font> fromFile(const std::string& path, std::string& error);
    ~Font();

    int id() const { return id_; }
    const std::string& path() const { return path_; }

    float scale(float size) const;  // font units to caller units
    float ascent(float size) const;
    float descent(float size) const;  // below the baseline: negative
    float lineHeight(float size) const;
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    int glyphIndex(char32_t codepoint) const;

    // Only for the glyph atlas, which rasterises from it.
    const void* face() const;

private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    std::string path_;
    int id_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    float emScale_ = 1;                                                 // font units per em, inverted
    mutable std::unordered_map<char32_t, std::pair<int, int>> glyphs_;  // index and advance
};

}  // namespace platform
