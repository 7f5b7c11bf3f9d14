#pragma once

// Shows one decoration of several each time it is enabled: a number from 0 to 9 is drawn and the
// last record whose range holds it wins; when none does, the first record shows.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace game {

class RandomObj : public platform::Component {
    ORBIT_COMPONENT(RandomObj, platform::Component)
public:
    struct TheRandObj {
        static void declare(platform::RecordBuilder<TheRandObj>& r);
        platform::ObjectRef TheObj;
        int Min = 0;  // the drawn number must lie in Min..Max, both included
        int Max = 1;
    };

    static void declare(platform::TypeBuilder<RandomObj>& t);

    void onEnable() override;

    std::vector<TheRandObj> rands;
};

}  // namespace game
