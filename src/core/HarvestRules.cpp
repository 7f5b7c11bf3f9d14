#include "core/HarvestRules.h"

namespace game {

int PickPlantToRegrow(const std::vector<platform::Vec3>& waiting, platform::Vec3 player) {
    if (waiting.size() < 10) return -1;
    int found = -1;
    float farthest = 10.0f;
    for (size_t i = 0; i < waiting.size(); ++i) {
        float d = platform::math::Distance(player, waiting[i]);
        if (d > farthest) {
            farthest = d;
            found = static_cast<int>(i);
        }
    }
    return found;
}

int PickNearestPlant(const std::vector<PlantCandidate>& plants, platform::Vec3 from) {
    int found = -1;
    float best = 1000.0f;
    for (size_t i = 0; i < plants.size(); ++i) {
        const PlantCandidate& p = plants[i];
        if (p.locked) continue;
        float d = platform::math::Distance(from, p.position);
        if (!(d < best)) continue;
        if (p.used || p.bare) continue;
        best = d;
        found = static_cast<int>(i);
    }
    return found;
}

}  // namespace game
