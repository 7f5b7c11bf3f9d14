#pragma once

// One fruit on a plant: it remembers its rest pose so that the plant can regrow it in place.

#include "platform/scene/Component.h"

namespace game {

class Harvestable;

class HarvestableParts : public platform::Component {
    ORBIT_COMPONENT(HarvestableParts, platform::Component)
public:
    static void declare(platform::TypeBuilder<HarvestableParts>& t);

    // Captures the current local pose as the rest pose (data preparation).
    void SetUp();
    // Back to the rest pose, and shown.
    void Reset_c();

    float Timestamp = 0;  // deadline of the fruit's flight to a harvester
    platform::Ref<Harvestable> harvestable;
    platform::Vec3 Pos{0};
    platform::Vec3 Rot{0};  // Euler angles, degrees
};

}  // namespace game
