#pragma once

// The procedural poses that animator states play on a rig (Rig.h), by name:
//
//   Idle                 breathing
//   Move, Walk, Run      legs and arms swing and the body bobs; "V" blends standing (0), walking (0.5)
//                        and running (1)
//   Carry                arms held forward, legs walking by "V"
//   Sit, Drink, Eat, Wave, Waving, Bow, Sad, Happy
//   Punch                arms thrown forward in turn
//   ZombieMove, ZombieWalk, Zombie_Punching
//   Action               a machine's squash-and-stretch pump (the object itself)
//   Rest, Bounce, Flash  interface objects: still, a repeated bounce, a pulse each second (the object's
//                        scale and rotation)
//
// A name not in this list poses nothing: the rig stays at rest.

#include "platform/anim/Rig.h"

#include <string_view>
#include <vector>

namespace platform {

struct PoseInput {
    float time = 0;  // seconds in the state, times the state's speed
    float v = 0;     // the animator's float "V"
};

using PoseFunction = void (*)(const PoseInput& in, Pose& out);

// Null for a name that has no pose.
PoseFunction findPose(std::string_view name);
std::vector<std::string_view> poseNames();

}  // namespace platform
