#pragma once

// The game manager's two rules over harvested plants, on plain positions and flags so that they hold
// whatever the plant component looks like.

#include "platform/math/Math.h"

#include <vector>

namespace game {

// Regrowth: with at least 10 plants waiting, the one farthest from the player beyond 10 units
// regrows (ties keep the earlier). Returns its index in `waiting`, or -1.
int PickPlantToRegrow(const std::vector<platform::Vec3>& waiting, platform::Vec3 player);

struct PlantCandidate {
    platform::Vec3 position;
    bool locked = false;  // under a sub-area that is not unlocked
    bool used = false;    // harvested
    bool bare = false;    // no parts left
};

// Nearest plant that can be harvested, within 1000 units of `from` (ties keep the earlier).
// Returns its index, or -1.
int PickNearestPlant(const std::vector<PlantCandidate>& plants, platform::Vec3 from);

}  // namespace game
