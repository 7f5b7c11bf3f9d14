/*
 * Hides the object of every record and then shows the winner's, so the result does not depend on
 * what the last enabling left visible.
 */
#include "presentation/RandomObj.h"

#include "platform/math/Random.h"

namespace game {

ORBIT_REGISTER(RandomObj)

void RandomObj::TheRandObj::declare(platform::RecordBuilder<TheRandObj>& r) {
    r.field("TheObj", &TheRandObj::TheObj);
    r.field("Min", &TheRandObj::Min);
    r.field("Max", &TheRandObj::Max);
}

void RandomObj::declare(platform::TypeBuilder<RandomObj>& t) {
    t.field("rands", &RandomObj::rands);
}

void RandomObj::onEnable() {
    if (rands.empty()) return;
    const int r = platform::Random::instance().range(0, 10);
    platform::SceneObject* choice = rands.front().TheObj.get();
    for (const TheRandObj& rand : rands) {
        if (rand.TheObj) rand.TheObj->setActive(false);
        // The loop runs on after a match: with ranges 0..4 and 4..9 a draw of 4 ends on the
        // second. A winning record without an object shows nothing.
        if (rand.Min <= r && r <= rand.Max) choice = rand.TheObj.get();
    }
    if (choice) choice->setActive(true);
}

}  // namespace game
