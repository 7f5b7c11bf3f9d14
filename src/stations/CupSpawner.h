#pragma once

// Puts new items into its slot grid at a fixed pace: empty cups, or crates, which it can fill with
// produce. Each item appears at the spawn point and hops into the first free slot; a full grid
// stops the spawning until someone takes an item.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class SlotManager;

class CupSpawner : public platform::Component {
    ORBIT_COMPONENT(CupSpawner, platform::Component)
public:
    static void declare(platform::TypeBuilder<CupSpawner>& t);

    // One item into the first free slot; none when the grid is full.
    platform::SceneObject* Spawn();
    // Spawn(), when the spawn is due; none otherwise.
    platform::SceneObject* ManualAutoSpawn();
    bool IsFull();

    void onStart() override;
    void tick() override;

    platform::ObjectRef CupPref;  // a cup template or a crate template
    float SpawnRate = 1;          // seconds between automatic spawns
    float SpawnTimestamp = 0;     // game clock of the next automatic spawn
    platform::Ref<SlotManager> slotman;
    platform::ObjectRef SpawnPos;  // where a new item starts its hop
    bool AutoSpawn = false;
    platform::ObjectRef FilllItem;  // produce to fill a spawned crate's grid with; none leaves it empty
};

}  // namespace game
