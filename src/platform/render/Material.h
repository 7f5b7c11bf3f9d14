#pragma once

// How a surface looks: a flat colour, optionally overlaid with a procedural pattern in texture
// space. The pattern's texture offset and scale animate (scrolling belts) and are per material, so a
// renderer that needs its own takes a copy first (MeshRenderer::material()).

#include "platform/math/Math.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/TypeBuilder.h"

#include <memory>
#include <string_view>

namespace platform {

enum class TexturePattern {
    None,
    Stripes,   // bands across u
    Checker,   // squares of u and v
    Dots,      // a round dot in every unit cell
    Chevrons,  // arrow heads pointing along +u (floor arrows)
    Soft,      // a round spot fading to transparent at its rim (particles); patternColor unused
};
ORBIT_ENUM(TexturePattern, None, Stripes, Checker, Dots, Chevrons, Soft)

class Material : public Asset {
    ORBIT_ASSET(Material)
public:
    static void declare(RecordBuilder<Material>& r);

    Material() = default;
    explicit Material(Color c) : color(c) {}
    static std::shared_ptr<Material> create(Color color, TexturePattern pattern = TexturePattern::None);
    // An independent copy; its path says whose copy it is.
    std::shared_ptr<Material> clone() const;

    // The pattern's texture space: uv * textureScale + textureOffset.
    Vec2 mainTextureOffset() const { return textureOffset; }
    void setMainTextureOffset(Vec2 offset) { textureOffset = offset; }
    Vec2 mainTextureScale() const { return textureScale; }
    void setMainTextureScale(Vec2 scale) { textureScale = scale; }
    // The same by texture property name. The pattern is the one texture, kMainTexture; any other name
    // is logged as an error and changes nothing (false).
    static constexpr const char* kMainTexture = "_MainTex";
    bool setTextureOffset(std::string_view property, Vec2 offset);

    Color color;
    TexturePattern pattern = TexturePattern::None;
    Color patternColor{0, 0, 0, 1};  // the pattern's marks; the rest of the surface is `color`
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{0, 0};
    bool transparent = false;  // alpha-blended after the opaque objects, sorted back to front
    bool unlit = false;        // ignores the light and shadows (glowing signs, effects)
};

}  // namespace platform
