#pragma once

// A hired harvesting worker. It drives a character of its own (a Player of type Npc with a harvester
// and a back tank): it walks to the nearest plant with fruit, stops in front of it while the
// harvester pulls the fruit and moves on once the plant is bare. When its tank is full it walks to
// the level's tank, pours until its own is empty and goes back to the plants.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Harvestable;
class Player;
class Tank;

class AiControl : public platform::Component {
    ORBIT_COMPONENT(AiControl, platform::Component)
public:
    static void declare(platform::TypeBuilder<AiControl>& t);

    // Top speed from the harvesting workers' upgrade level: one more at the top level.
    void Refreshtats();

    void onStart() override;
    void tick() override;

    platform::Ref<Player> TheP;  // the character it drives
    float X = 0;                 // sideways input given to the character
    float V = 0;                 // forward input given to the character
    platform::Ref<Harvestable> TargetItem;
    platform::Ref<Tank> itemRemover;  // where a full tank is emptied
    bool isfull = false;              // on the way to itemRemover instead of plants
    float MaxSpeed = 0.5f;            // forward input while walking
    float StartMoveSpeed = 0.5f;

private:
    // The tank its harvester fills, found once.
    Tank* OwnTank();
    void Turn(platform::Vec3 toward);

    platform::Ref<Tank> ownTank_;
    bool looked_ = false;
};

}  // namespace game
