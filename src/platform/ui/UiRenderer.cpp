/*
 * Turns each draw command into one Draw2D call, copying its slice of the list's vertices into the
 * screen or world vertex format. Textures come from a cache shared by the whole process and keyed
 * by image id: an entry is filled on first use, refreshed when the image's version differs, and
 * dropped when the image dies or everything is released.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTexture.h"

#include <unordered_map>

namespace platform {

namespace {

struct Uploaded {
    TextureId id = 0;
    uint64_t version = 0;
};

std::unordered_map<uint64_t, Uploaded>& Uploads() {
    // Allocated once and never deleted, so an image destroyed during static teardown can still
    // reach the map.
    static auto& uploads = *new std::unordered_map<uint64_t, Uploaded>();
    return uploads;
}

// Exists for its initialiser, which registers the listener at start-up. An image that was never
// drawn has no entry and is ignored.
[[maybe_unused]] const bool g_releaseListener = [] {
    UiTexture::setReleaseListener([](uint64_t id) {
        auto& uploads = Uploads();
        auto it = uploads.find(id);
        if (it == uploads.end()) return;
        Draw2D::destroyTexture(it->second.id);
        uploads.erase(it);
    });
    return true;
}();

}  // namespace

TextureId UiRenderer::textureOf(const UiTexture& texture) {
    // A new image gets an entry with id 0 here, which leads to the creation branch below.
    Uploaded& u = Uploads()[texture.id()];
    if (u.id != 0 && !Draw2D::textureExists(u.id)) u = {};  // the renderer forgot its textures
    if (u.id == 0) {
        u.id = Draw2D::createTexture(texture.width(), texture.height(), texture.pixels());
        u.version = texture.version();
    } else if (u.version != texture.version()) {
        Draw2D::updateTexture(u.id, 0, 0, texture.width(), texture.height(), texture.pixels());
        u.version = texture.version();
    }
    return u.id;
}

void UiRenderer::releaseAll() {
    for (auto& [key, u] : Uploads())
        Draw2D::destroyTexture(u.id);
    Uploads().clear();
}

void UiRenderer::submit(const UiDrawList& list) {
    // Kept between calls to reuse their memory; each command clears the one it fills.
    static std::vector<ScreenVertex> screen;
    static std::vector<WorldVertex> world;
    for (const UiDrawCommand& cmd : list.commands) {
        const TextureId texture = cmd.texture ? textureOf(*cmd.texture) : 0;
        if (cmd.world) {
            world.clear();
            for (size_t i = cmd.first; i < cmd.first + cmd.count; ++i) {
                const UiVertex& v = list.vertices[i];
                world.push_back({v.position, v.uv, v.color});
            }
            Draw2D::worldTriangles(world, texture, cmd.layer);
        } else {
            screen.clear();
            for (size_t i = cmd.first; i < cmd.first + cmd.count; ++i) {
                const UiVertex& v = list.vertices[i];
                screen.push_back({Vec2(v.position), v.uv, v.color});
            }
            Draw2D::screenTriangles(screen, texture, cmd.clipped ? &cmd.clip : nullptr);
        }
    }
}

}  // namespace platform
