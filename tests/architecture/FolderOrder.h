#pragma once

// The order the game's folders are built in, which is the direction their includes may point: a
// file may include its own folder, the engine (platform/), any folder of a lower rank, and folders of
// its own rank. The engine includes no game folder at all.
//
// Some components call into managers of a higher layer: the game manager's registry holds them all,
// and a few rules of a low layer act on components of a later one. Headers reach up only by forward
// declaration and typed references (platform::Ref<T>); the source files that call through those
// references include the higher header, and each such edge is listed below with its reason.

#include <string_view>

namespace architecture {

struct FolderRank {
    std::string_view folder;
    int rank;
};

inline constexpr FolderRank kFolderOrder[] = {
    {"core", 1},          // game manager, screens, saved keys, timers
    {"presentation", 2},  // notifications, sounds, small visual behaviours
    {"player", 3},        // the player, its stacks, the camera
    {"stations", 4},      // slots, receivers, pools, production
    {"customers", 5},     // queues, customers, counters, the zoo
    {"workers", 5},       // workers, the sell helper, upgrades
    {"progression", 6},   // unlocks, levels, planets
    {"meta", 6},          // tasks, locker, offline earnings, ratings, bonuses
    {"tutorial", 6},      // guided steps
    {"services", 6},      // ads, analytics
    {"tools", 7},         // capture tools
};

struct UpwardEdge {
    std::string_view from;
    std::string_view to;
    std::string_view why;
};

// Source files only.
inline constexpr UpwardEdge kUpwardEdges[] = {
    {"core", "presentation", "the registry's sound player and notifications; the run report's notices"},
    {"core", "player",
     "the registry's player and camera: input routing, the plant rules' distance, the "
     "locker's turn, a feeding gauge's camera, the run report"},
    {"core", "stations",
     "the plant rules act on plants; a feeding gauge aims at its receiver's stack; the registry's and "
     "the run report's pools"},
    {"core", "customers", "a gauge under an animal is its feeding gauge"},
    {"core", "workers", "the registry's upgrade manager"},
    {"core", "progression",
     "the plant rules skip plants of locked sub-areas and count a level's plants; creating the level "
     "asks the level manager; the run report names the live level"},
    {"core", "services", "the registry's analytics"},
    {"core", "meta", "the registry's task list"},
    {"player", "workers", "the stack sizes and the camera's upgrade view come from the upgrade panel"},
    {"player", "meta",
     "the hoverboard bonus spins its board's wheels; the player's carried cups and crates count toward "
     "the tasks"},
    {"player", "stations",
     "an item landing in a slot grid saves the grid's count, one landing under a dustbin or an animal "
     "is put away, and a cup redraws its parts for its step; the player takes from the slot grids, "
     "cash piles and receivers under its feet, and pours its back tank into a tank it touches"},
    {"player", "customers",
     "an item taken off a seat frees its chair; the player never picks up a customer; standing at a "
     "counter's shelf sells there, and a touched door opens"},
    {"player", "progression",
     "a carried stack's swaying items are held under the live level, and so is the parked cart; "
     "standing on a spending point pours cash into it, and a touched portal door moves the character"},
    {"stations", "customers",
     "a seat's slot holds its cup at the chair's cup place, turns its chair out and saves no seated "
     "customer as a cup"},
    {"customers", "progression", "a door stays shut while its level lock is closed"},
    {"customers", "meta", "a counter's sale counts toward the tasks"},
    {"stations", "progression",
     "a slot grid's, a plant's and a tank's saved keys start with their level's number; the harvester "
     "skips plants of locked sub-areas"},
    {"stations", "meta", "the harvester turns the hose of the character model it is carried on"},
    {"workers", "progression", "upgrade keys start with the number of the cafe being played"},
    {"workers", "services", "a raised upgrade level is reported to analytics"},
};

}  // namespace architecture
