#pragma once

// The game manager's two rules over harvested plants: which waiting plant regrows, and which plant
// is the nearest one to harvest. The choices are made on plain positions and flags, so that their
// order and ties stay visible apart from the scene.

#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace platform {
class SceneObject;
}

namespace game {

class Harvestable;

// Regrowth: with at least `threshold` plants waiting, the one farthest from the player beyond 10
// units regrows (ties keep the earlier). Returns its index in `waiting`, or -1.
int PickPlantToRegrow(const std::vector<platform::Vec3>& waiting, platform::Vec3 player, size_t threshold);

// How many plants must wait before one regrows: 10, or every plant of the level that can be
// harvested when it has fewer, so that a small patch used up entirely still comes back.
size_t RegrowThreshold(size_t levelPlants);

struct PlantCandidate {
    platform::Vec3 position;
    bool locked = false;  // under a sub-area that is not unlocked
    bool used = false;    // harvested
    bool bare = false;    // no parts left
};

// Nearest plant that can be harvested, within 1000 units of `from` (ties keep the earlier).
// Returns its index, or -1.
int PickNearestPlant(const std::vector<PlantCandidate>& plants, platform::Vec3 from);

// Lists `which` among the waiting plants unless it is there already, then runs the regrowth rule.
void RegrowHarvestable(std::vector<platform::Ref<Harvestable>>& waiting, Harvestable& which,
                       const platform::SceneObject* player);

// The regrowth rule over the waiting plants, measured from `player` (nothing regrows without one):
// plants that are gone leave the list, and at most one plant regrows.
void RegrowWaiting(std::vector<platform::Ref<Harvestable>>& waiting, const platform::SceneObject* player);

// The nearest plant on an active object that can be harvested, or null.
Harvestable* NearestHarvestable(platform::Vec3 from);

}  // namespace game
