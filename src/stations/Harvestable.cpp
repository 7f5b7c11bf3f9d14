#include "stations/Harvestable.h"

#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/reflect/TypeBuilder.h"
#include "stations/HarvestableParts.h"

namespace game {

ORBIT_REGISTER(Harvestable)

void Harvestable::declare(platform::TypeBuilder<Harvestable>& t) {
    t.field("Parts", &Harvestable::Parts);
    t.field("OrigiParts", &Harvestable::OrigiParts);
    t.field("prefname", &Harvestable::prefname);
    t.field("IsUsed", &Harvestable::IsUsed);
    t.op("ResetUsed", &Harvestable::ResetUsed);
    t.op("Reset_", &Harvestable::Reset_);
    t.op("SetUp", &Harvestable::SetUp);
}

void Harvestable::ResetUsed() {
    platform::Prefs::setInt(prefname, 0);
    Reset_();
    IsUsed = false;
}

void Harvestable::Reset_() {
    Parts.clear();
    for (const platform::ObjectRef& fruit : OrigiParts) {
        Parts.push_back(fruit);
        if (fruit)
            if (auto* part = fruit->getComponent<HarvestableParts>()) part->Reset_c();
    }
    object().setActive(true);
}

void Harvestable::SetUp() {
    for (const platform::ObjectRef& fruit : Parts) {
        if (fruit)
            if (auto* part = fruit->getComponent<HarvestableParts>()) part->SetUp();
        OrigiParts.push_back(fruit);
    }
}

std::string HarvestableKey(int level, int subArea, int childIndex) {
    if (subArea < 0) return keys::Compose(level, "_Harvestable", childIndex);
    return keys::Compose(level, "_", subArea, "_Harvestable", childIndex);
}

}  // namespace game
