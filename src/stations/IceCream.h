#pragma once

// A cup's filling, drawn as a chain of scoops: while a blender keeps asking, scoops appear at its
// spawn point at a fixed pace and glide to the cup's places, the first to the last place, each
// facing the one before it, so the chain swirls in. Off while idle: it switches itself off once
// the asking has stopped for a second, and a chain left unfinished waits where it is.

#include "core/JuiceType.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class IceCream : public platform::Component {
    ORBIT_COMPONENT(IceCream, platform::Component)
public:
    static void declare(platform::TypeBuilder<IceCream>& t);

    // Keeps scoops coming from `_SpawnPos` for one more second, in the material of `thejuice` when
    // it has one (otherwise in the last one), and switches the component on.
    void ManualSpawn(JuiceColor thejuice, platform::SceneObject* _SpawnPos);
    // Every place holds a scoop.
    bool IsFull() const;
    // Switches every scoop off, back to its pool.
    void Clear();

    // --- the frame tick's steps
    void Spawn();
    void spawnaction();
    void refresh();

    // Room for a full cup's scoops, in the list and under the scoops' parent.
    void prepare() override;
    void tick() override;

    platform::ObjectRef creampref;  // scoop template, used only without a game manager
    float Speed = 5;                // units per second of the glide to a place
    platform::ObjectRef SpawnParent;
    std::vector<platform::ObjectRef> Spawned;  // in spawn order
    std::vector<platform::ObjectRef> Points;   // the places; as many as the cup holds scoops
    float spawntimestamp = 0;                  // game clock of the next scoop
    float SpawnRate = 0.05f;                   // seconds between scoops
    float shouldspawn = 0;                     // game clock: scoops keep coming until then
    platform::AssetPtr<platform::Material> matcolor;
    platform::ObjectRef Spawnpos;
    bool IsTesting = false;  // keeps running after the scoops stop
};

}  // namespace game
