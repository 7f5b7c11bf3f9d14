/*
 * Stores a fruit's local pose and later puts the fruit back in it. SetUp has to run while the
 * fruit is at rest, since Reset_c applies Pos and Rot just as they are.
 */
#include "stations/HarvestableParts.h"

#include "platform/reflect/TypeBuilder.h"
#include "stations/Harvestable.h"

namespace game {

ORBIT_REGISTER(HarvestableParts)

void HarvestableParts::declare(platform::TypeBuilder<HarvestableParts>& t) {
    t.field("Timestamp", &HarvestableParts::Timestamp);
    t.field("harvestable", &HarvestableParts::harvestable);
    t.field("Pos", &HarvestableParts::Pos);
    t.field("Rot", &HarvestableParts::Rot);
    t.op("SetUp", &HarvestableParts::SetUp);
    t.op("Reset_c", &HarvestableParts::Reset_c);
}

void HarvestableParts::SetUp() {
    Pos = object().localPosition();
    Rot = object().localEulerAngles();
}

void HarvestableParts::Reset_c() {
    // Both values are relative to the parent, so the rest pose follows a plant that was moved.
    object().setLocalPosition(Pos);
    object().setLocalEulerAngles(Rot);
    object().setActive(true);
}

}  // namespace game
