/*
 * Builds a chain of scoops in a cup for as long as it is asked to. ManualSpawn opens a one-second
 * window and enables the component; tick then runs spawnaction, which paces Spawn, and refresh,
 * which glides the scoops to their places. Spawned and Points are matched by index from opposite
 * ends. Clear switches the scoops off and empties the list, so that the next chain starts from the
 * last place again.
 */
#include "stations/IceCream.h"

#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "stations/Cup.h"
#include "stations/PoolManager.h"

namespace game {

ORBIT_REGISTER(IceCream)

void IceCream::declare(platform::TypeBuilder<IceCream>& t) {
    t.field("creampref", &IceCream::creampref);
    t.field("Speed", &IceCream::Speed);
    t.field("SpawnParent", &IceCream::SpawnParent);
    t.field("Spawned", &IceCream::Spawned);
    t.field("Points", &IceCream::Points);
    t.field("spawntimestamp", &IceCream::spawntimestamp);
    t.field("SpawnRate", &IceCream::SpawnRate);
    t.field("shouldspawn", &IceCream::shouldspawn);
    t.field("matcolor", &IceCream::matcolor);
    t.field("Spawnpos", &IceCream::Spawnpos);
    t.field("IsTesting", &IceCream::IsTesting);
    t.op("Clear", &IceCream::Clear);
    t.op("Spawn", &IceCream::Spawn);
    t.op("spawnaction", &IceCream::spawnaction);
    t.op("refresh", &IceCream::refresh);
}

void IceCream::ManualSpawn(JuiceColor thejuice, platform::SceneObject* _SpawnPos) {
    Spawnpos = _SpawnPos;
    // Each call moves the end of the window, so a caller that asks every frame keeps it open.
    shouldspawn = platform::Time::time() + 1;
    if (GameManager* gm = GameManager::instance.get())
        if (auto material = gm->GetJuiceColor(thejuice)) matcolor = material;
    setEnabled(true);
}

void IceCream::prepare() {
    // The list's capacity shows whether room was already made. Clear leaves the capacity alone, so
    // later fillings return here at once.
    if (Spawned.capacity() >= Points.size()) return;
    Spawned.reserve(Points.size());
    if (platform::SceneObject* scoops = SpawnParent.get())
        scoops->reserveChildren(scoops->childCount() + Points.size());
}

bool IceCream::IsFull() const {
    return Spawned.size() >= Points.size();
}

void IceCream::Clear() {
    for (const platform::ObjectRef& scoop : Spawned)
        if (scoop) scoop->setActive(false);
    Spawned.clear();
}

void IceCream::tick() {
    // The frame that switches the component off still runs refresh once below.
    if (shouldspawn > platform::Time::time())
        spawnaction();
    else if (!IsTesting)
        setEnabled(false);
    refresh();
}

void IceCream::spawnaction() {
    const float now = platform::Time::time();
    if (spawntimestamp >= now) return;
    // At most one scoop comes per tick, however long the frame was, and a full chain gets no more.
    if (Spawned.size() < Points.size()) Spawn();
    spawntimestamp = now + SpawnRate;
}

void IceCream::Spawn() {
    // A cup whose fill object is switched on takes no scoops.
    if (const Cup* cup = getComponent<Cup>(); cup && cup->CreamFillObj && cup->CreamFillObj->activeSelf())
        return;
    const platform::Vec3 at = Spawnpos ? Spawnpos->position() : object().position();
    platform::SceneObject* scoop = nullptr;
    if (GameManager* gm = GameManager::instance.get()) {
        PoolManager* pools = gm->poolman.get();
        scoop = pools ? pools->GetIceCreamPref() : nullptr;
        if (scoop && matcolor)
            if (auto* renderer = scoop->getComponentInChildren<platform::MeshRenderer>(true))
                renderer->setSharedMaterial(matcolor);
    } else if (const platform::SceneObject* pref = creampref.get()) {
        scoop = platform::World::instance().copy(*pref, at, platform::math::kIdentity, SpawnParent.get());
    }
    if (!scoop) return;
    // Room for a full cup with the first scoop, kept from cup to cup: most cups never take any (a
    // stocked cup had it made with the stock).
    prepare();
    // The parent is set first, so that the scale of 1 is relative to it and the world position set
    // afterwards holds.
    scoop->setParent(SpawnParent.get());
    scoop->setLocalScale(platform::Vec3(1));
    scoop->setPosition(at);
    scoop->setActive(true);
    Spawned.push_back(scoop->ref());
    if (Spawned.size() >= 2)
        if (platform::SceneObject* previous = Spawned[Spawned.size() - 2].get())
            scoop->lookAt(previous->position());
}

void IceCream::refresh() {
    const size_t n = Points.size();
    const float step = Speed * platform::Time::deltaTime();
    for (size_t k = 0; k < Spawned.size() && k < n; ++k) {
        platform::SceneObject* scoop = Spawned[k].get();
        // Places fill from the end: with 5 points, scoop 0 goes to Points[4] and scoop 4 to
        // Points[0]. The k < n test keeps this unsigned index from wrapping.
        const platform::SceneObject* place = Points[n - 1 - k].get();
        if (scoop && place)
            scoop->setPosition(platform::math::MoveTowards(scoop->position(), place->position(), step));
    }
}

}  // namespace game
