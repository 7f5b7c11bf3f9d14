/*
 * Sends pooled drops from its own position while Activated is set. FluidFlow supplies the switch,
 * the end point and the material; tick paces the drops, prepares each one and leaves its flight to
 * PoolManager::MoveObj.
 */
#include "stations/FluidFollow.h"

#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Clock.h"
#include "stations/PoolManager.h"

namespace game {

ORBIT_REGISTER(FluidFollow)

void FluidFollow::declare(platform::TypeBuilder<FluidFollow>& t) {
    t.field("targets", &FluidFollow::targets);
    t.field("SpawnRate", &FluidFollow::SpawnRate);
    t.field("timestamp", &FluidFollow::timestamp);
    t.field("MinDist", &FluidFollow::MinDist);
    t.field("Finaltarget", &FluidFollow::Finaltarget);
    t.field("duration", &FluidFollow::duration);
    t.field("VectorArc", &FluidFollow::VectorArc);
    t.field("Activated", &FluidFollow::Activated);
    t.field("TheMat", &FluidFollow::TheMat);
}

void FluidFollow::tick() {
    const float now = platform::Time::time();
    if (!Activated || timestamp >= now) return;
    // Booked before the pool is asked, so a turn without a drop is skipped instead of retried
    // every frame. A tick sends at most one drop: at a rate of 0.1, frames 0.25 s apart give one
    // drop each, with no catching up.
    timestamp = now + SpawnRate;
    GameManager* gm = GameManager::instance.get();
    PoolManager* pools = gm ? gm->poolman.get() : nullptr;
    platform::SceneObject* drop = pools ? pools->GetFluidObj() : nullptr;
    if (!drop) return;
    drop->setPosition(object().position());
    drop->setActive(true);
    // Without a material the drop keeps the one it came with from the pool.
    if (TheMat) {
        renderers_.clear();
        drop->getComponentsInChildren(platform::MeshRenderer::staticType(), false, renderers_);
        for (platform::Component* renderer : renderers_)
            static_cast<platform::MeshRenderer*>(renderer)->setSharedMaterial(TheMat);
    }
    pools->MoveObj(drop, targets, duration, Finaltarget, VectorArc, MinDist);
}

}  // namespace game
