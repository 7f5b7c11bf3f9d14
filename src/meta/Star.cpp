/*
 * Eases the star a fraction of the remaining way each frame, first toward a jitter point renewed
 * about every 0.1 s, then, once its wait is over, toward the target's current position.
 */
#include "meta/Star.h"

#include "platform/scene/World.h"
#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(Star)

void Star::declare(platform::TypeBuilder<Star>& t) {
    t.field("Target", &Star::Target);
    t.field("WaitTimestamp", &Star::WaitTimestamp);
    t.field("Speed", &Star::Speed);
    t.field("randpos", &Star::randpos);
    t.field("randtimestamp", &Star::randtimestamp);
    t.field("multiplier", &Star::multiplier);
}

void Star::SetUp(platform::SceneObject* transform, float Which) {
    Target = transform;
    multiplier = 1;
    // Place 5 in the batch gives a wait of 1.05 s.
    WaitTimestamp = platform::Time::time() + 1 + Which / 100;
}

void Star::tick() {
    const float now = platform::Time::time();
    const float step = Speed * platform::Time::deltaTime();
    platform::SceneObject& self = object();
    if (now < WaitTimestamp) {
        if (randtimestamp <= now) {
            randtimestamp = now + 0.1f;
            // Flipped before use, so a star set up with 1 first aims 10 lower in y, from 200 to
            // 190, then 10 higher than wherever it has got to.
            multiplier = -multiplier;
            const platform::Vec3 at = self.position();
            randpos = {at.x, at.y + multiplier * 10, 0};
        }
        self.setPosition(platform::math::Lerp(self.position(), randpos, step));
        return;
    }
    const platform::SceneObject* target = Target.get();
    if (!target) {
        // Nothing left to fly to.
        platform::world().destroy(&self);
        return;
    }
    const platform::Vec3 goal = target->position();
    self.setPosition(platform::math::Lerp(self.position(), goal, step));
    if (platform::math::Distance(self.position(), goal) <= 1) platform::world().destroy(&self);
}

}  // namespace game
