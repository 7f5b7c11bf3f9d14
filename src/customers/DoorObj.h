#pragma once

// One leaf of a door. Asked to open, it swings to the side away from whoever asked and wobbles as it
// gets there; half a second after the last request it swings shut, wobbling again, and after 1 s of
// closing it rests shut and stops ticking.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class DoorObj : public platform::Component {
    ORBIT_COMPONENT(DoorObj, platform::Component)
public:
    static void declare(platform::TypeBuilder<DoorObj>& t);

    // Held open 0.5 s from now. A leaf already open keeps its side.
    void Open(bool isfront);

    void onStart() override;
    void tick() override;

    platform::Vec3 FrontOpenRot{};  // local Euler degrees, opened for a person on the door's -z side
    platform::Vec3 BackOpenRot{};   // local Euler degrees, opened toward the other side
    bool IsOpen = false;
    bool IsFront = false;               // uses FrontOpenRot
    float OpenSpeed = 5;                // rotation blend per second
    float opentimestamp = 0;            // game clock: held open until then
    float closedtimestamp = 0;          // seconds spent closing
    float BounceTimestamp = 0;          // game clock of the next wobble step
    platform::Vec3 Bounce{};            // degrees added to the target rotation
    float range = 0;                    // degrees: current wobble size
    float Maxrange = 20;                // degrees: wobble size as a swing starts
    float multiplier = 1;               // sign of the next wobble
    platform::Vec3 TheBounce{0, 1, 0};  // wobble axis weights

private:
    void Wobble(float now);
    void SwingTo(platform::Vec3 euler, float dt);
};

}  // namespace game
