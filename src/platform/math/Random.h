#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <random>

namespace platform {

// The one seeded generator of the process (--seed), so headless runs repeat exactly.
class Random {
public:
    static Random& instance();
    static constexpr uint64_t kDefaultSeed = 1;

    void seed(uint64_t seed);
    uint64_t seedValue() const { return seed_; }

    // Integer in [min, max); returns min when max <= min.
    int range(int min, int max);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    float value();  // [0, 1]
    Vec2 insideUnitCircle();
    Vec3 insideUnitSphere();

private:
    std::mt19937_64 engine_{kDefaultSeed};
    uint64_t seed_ = kDefaultSeed;
};

}  // namespace platform
