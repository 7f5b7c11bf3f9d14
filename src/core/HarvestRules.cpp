#include "core/HarvestRules.h"

#include "platform/scene/World.h"
#include "progression/SubArea.h"
#include "stations/Harvestable.h"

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

void RegrowHarvestable(std::vector<platform::Ref<Harvestable>>& waiting, Harvestable& which,
                       const platform::SceneObject* player) {
    waiting.push_back(&which);
    if (waiting.size() < 10 || !player) return;
    const platform::Vec3 from = player->position();
    std::vector<platform::Vec3> positions;
    positions.reserve(waiting.size());
    // A plant that is gone stands where the player is, so it never counts as far away.
    for (const auto& entry : waiting)
        positions.push_back(entry ? entry->object().position() : from);
    const int found = PickPlantToRegrow(positions, from);
    if (found < 0) return;
    const auto at = waiting.begin() + found;
    if (Harvestable* plant = at->get()) plant->ResetUsed();
    waiting.erase(at);
}

Harvestable* NearestHarvestable(platform::Vec3 from) {
    const std::vector<Harvestable*> plants = platform::World::instance().findAll<Harvestable>();
    std::vector<PlantCandidate> candidates;
    candidates.reserve(plants.size());
    for (const Harvestable* plant : plants) {
        const SubArea* area = plant->getComponentInParent<SubArea>();
        candidates.push_back(
            {plant->object().position(), area && !area->Unlocked, plant->IsUsed, plant->Parts.empty()});
    }
    const int found = PickNearestPlant(candidates, from);
    return found < 0 ? nullptr : plants[static_cast<size_t>(found)];
}

}  // namespace game
