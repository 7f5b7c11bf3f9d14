#include "core/HarvestRules.h"

#include "platform/scene/World.h"
#include "progression/Level.h"
#include "progression/SubArea.h"
#include "stations/Harvestable.h"

#include <algorithm>

namespace game {

namespace {

bool Locked(const Harvestable& plant) {
    const SubArea* area = plant.getComponentInParent<SubArea>();
    return area && !area->Unlocked;
}

// The plants on active objects of `level` (of no level, when it is null) that are not locked away.
size_t OpenPlantsOf(const Level* level) {
    // Kept between calls, as the rule runs every second of play.
    static std::vector<platform::Component*> plants;
    plants.clear();
    platform::World::instance().findAll(Harvestable::staticType(), false, plants);
    size_t count = 0;
    for (const platform::Component* c : plants) {
        const auto* plant = static_cast<const Harvestable*>(c);
        if (plant->getComponentInParent<Level>() == level && !Locked(*plant)) ++count;
    }
    return count;
}

}  // namespace

int PickPlantToRegrow(const std::vector<platform::Vec3>& waiting, platform::Vec3 player, size_t threshold) {
    if (waiting.empty() || waiting.size() < threshold) return -1;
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

size_t RegrowThreshold(size_t levelPlants) {
    return std::min<size_t>(10, levelPlants);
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
    const bool listed =
        std::any_of(waiting.begin(), waiting.end(),
                    [&which](const platform::Ref<Harvestable>& w) { return w.get() == &which; });
    if (!listed) waiting.push_back(&which);
    RegrowWaiting(waiting, player);
}

void RegrowWaiting(std::vector<platform::Ref<Harvestable>>& waiting, const platform::SceneObject* player) {
    std::erase_if(waiting, [](const platform::Ref<Harvestable>& w) { return !w; });
    if (waiting.empty() || !player) return;
    const size_t threshold = RegrowThreshold(OpenPlantsOf(waiting.front()->getComponentInParent<Level>()));
    if (waiting.size() < threshold) return;
    const platform::Vec3 from = player->position();
    // Kept between calls; a regrow that runs the rule again comes after the last use of it here.
    static std::vector<platform::Vec3> positions;
    positions.clear();
    for (const auto& entry : waiting)
        positions.push_back(entry->object().position());
    const int found = PickPlantToRegrow(positions, from, threshold);
    if (found < 0) return;
    // Taken off the list before it regrows: its refresh may run the rule again.
    Harvestable* plant = waiting[static_cast<size_t>(found)].get();
    waiting.erase(waiting.begin() + found);
    plant->ResetUsed();
}

Harvestable* NearestHarvestable(platform::Vec3 from) {
    // Kept between calls: a harvesting worker with no plant left asks every frame.
    static std::vector<platform::Component*> plants;
    static std::vector<PlantCandidate> candidates;
    plants.clear();
    candidates.clear();
    platform::World::instance().findAll(Harvestable::staticType(), false, plants);
    for (const platform::Component* c : plants) {
        const auto* plant = static_cast<const Harvestable*>(c);
        candidates.push_back(
            {plant->object().position(), Locked(*plant), plant->IsUsed, plant->Parts.empty()});
    }
    const int found = PickNearestPlant(candidates, from);
    return found < 0 ? nullptr : static_cast<Harvestable*>(plants[static_cast<size_t>(found)]);
}

}  // namespace game
