#include "platform/ui/Sprite.h"

#include <map>

namespace platform {

ORBIT_REGISTER_ASSET(Sprite)

namespace {
// Scene files write a sprite as its name.
[[maybe_unused]] const bool g_spriteLoader = [] {
    AssetType* type = TypeRegistry::instance().findAssetType("Sprite");
    type->load = [](std::string_view text, std::string& error) -> std::shared_ptr<Asset> {
        if (auto sprite = Sprite::load(text)) return sprite;
        error = "no sprite named '" + std::string(text) + "'; built in are:";
        for (const std::string& n : Sprite::builtInNames())
            error += " " + n;
        return nullptr;
    };
    return true;
}();
}  // namespace

Sprite::Sprite(std::string name, int width, int height, Vec4 border)
    : texture_(width, height), border_(border) {
    path = std::move(name);
}

AssetPtr<Sprite> Sprite::load(std::string_view name) {
    // Never freed: images outliving the renderer's tables at exit would tell it about their deaths.
    static auto& cache = *new std::map<std::string, std::shared_ptr<Sprite>, std::less<>>();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite = PaintBuiltInSprite(name);
    if (sprite) cache.emplace(std::string(name), sprite);
    return sprite;
}

}  // namespace platform
