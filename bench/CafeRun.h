#pragma once

// The shipped game, run headless on the fixed step exactly as the program runs it, with a store
// seeded so that the whole of the first cafe is open: every spending point and unlock bought through
// the game's own calls, every level lock and region opened, every upgrade group at level 3 and the
// guided start over. A player walks the production round the whole time. What each frame costs is
// measured between frame phases, and the heap allocations of each frame counted.

#include <cstdint>
#include <string>
#include <vector>

struct CafeOptions {
    double warmUp = 60;  // game seconds played before measuring
    double play = 600;   // game seconds measured
    int lines = 1;       // walk-in lines: the cafe's own and copies of it beside it
    bool customers = true;
    bool sites = false;  // keep the call site of every allocation made while measuring
};

struct CafeFigures {
    bool ok = false;
    std::string error;
    int frames = 0;               // measured
    std::vector<double> logicMs;  // per measured frame: everything but drawing and capture
    double logicMean = 0;
    double logicP99 = 0;
    double logicMax = 0;
    double logicCpuMean = 0;          // the same in this thread's processor time
    double realtimeRatio = 0;         // game seconds per wall second, whole frames
    double allocsPerFrame = 0;        // the game's, once warm
    double scriptAllocsPerFrame = 0;  // the scripted thumb's, apart
    int allocatingFrames = 0;
    double customersMean = 0;  // customers out in the cafe, sampled each game second
    int unlocks = 0;           // in the level
    int unlocksBought = 0;     // of them, bought when play started
    int spendPoints = 0;
    int lines = 0;  // walk-in lines while measuring
    int finalCoins = 0;
    uint32_t finalState = 0;  // a hash of the coins and every character's position at the end
};

CafeFigures RunCafe(const CafeOptions& options);
