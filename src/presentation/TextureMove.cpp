/*
 * Finds the renderer at start and works the offset out anew from the scene time each tick, so no
 * rounding error adds up.
 */
#include "presentation/TextureMove.h"

#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(TextureMove)

void TextureMove::declare(platform::TypeBuilder<TextureMove>& t) {
    t.field("Speed", &TextureMove::Speed);
    t.field("DIr", &TextureMove::DIr);
}

void TextureMove::onStart() {
    renderer_ = getComponent<platform::MeshRenderer>();
}

void TextureMove::tick() {
    if (!renderer_) return;
    const float t = platform::Time::sceneTime();
    // With Speed 5 and a DIr x of 0.1 the offset is -1 after 2 seconds.
    renderer_->material().setTextureOffset(platform::Material::kMainTexture, -DIr * t * Speed);
}

}  // namespace game
