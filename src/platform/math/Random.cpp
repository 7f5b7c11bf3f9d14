/*
 * Every draw advances one shared 64-bit Mersenne Twister, so the order and number of calls,
 * rejected points included, shape all later results until seed() restarts the sequence.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace platform {

Random& Random::instance() {
    static Random random;
    return random;
}

void Random::seed(uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int Random::range(int min, int max) {
    // An empty or reversed range returns without advancing the engine.
    if (max <= min) return min;
    // The distribution includes both its bounds, hence max - 1: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

float Random::value() {
    // 24 random bits give every float step in [0, 1] including both ends.
    constexpr uint32_t kSteps = 1u << 24;
    auto bits = static_cast<uint32_t>(engine_() % (kSteps + 1));
    return static_cast<float>(bits) / static_cast<float>(kSteps);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        // Rejecting the square's corners keeps the density even over the disc; about 79% of tries
        // pass.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace platform
