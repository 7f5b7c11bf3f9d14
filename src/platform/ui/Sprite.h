#pragma once

// An image the interface draws: a built-in shape or icon painted once at start-up ("RoundedRect",
// "Circle", "Coin", ...), or pixels made in code. Scene files name built-in sprites by their name.

#include "platform/math/Math.h"
#include "platform/reflect/Asset.h"
#include "platform/ui/UiTexture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Sprite : public Asset {
    ORBIT_ASSET(Sprite)
public:
    // The built-in sprite of that name, painted on first use and shared; null for an unknown name.
    static AssetPtr<Sprite> load(std::string_view name);
    static const std::vector<std::string>& builtInNames();

    // A blank sprite to paint into; `border` (left, bottom, right, top, in pixels) is the frame a
    // sliced image keeps unstretched.
    Sprite(std::string name, int width, int height, Vec4 border = Vec4{0});

    const std::string& name() const { return path; }
    int width() const { return texture_.width(); }
    int height() const { return texture_.height(); }
    Vec2 size() const { return {float(width()), float(height())}; }
    Vec4 border() const { return border_; }
    void setBorder(Vec4 border) { border_ = border; }
    UiTexture& texture() { return texture_; }
    const UiTexture& texture() const { return texture_; }

private:
    UiTexture texture_;
    Vec4 border_;
};

// Paints the built-in sprite `name` (see Sprite::builtInNames); null for an unknown name.
std::shared_ptr<Sprite> PaintBuiltInSprite(std::string_view name);

}  // namespace platform
