/*
 * Sets the layer's shared material once, at start; if the game manager, renderer or material is
 * missing, the renderer keeps what it had.
 */
#include "stations/Fluid.h"

#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"

namespace game {

ORBIT_REGISTER(Fluid)

void Fluid::declare(platform::TypeBuilder<Fluid>& t) {
    t.field("Juicecolor", &Fluid::Juicecolor);
    t.field("rend", &Fluid::rend);
}

void Fluid::onStart() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !rend) return;
    if (auto material = gm->GetJuiceColor(Juicecolor)) rend->setSharedMaterial(material);
}

}  // namespace game
