#pragma once

// Starts the social SDK when the scene starts. Both of its callbacks only write to the debug log.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class SocialInit : public platform::Component {
    ORBIT_COMPONENT(SocialInit, platform::Component)
public:
    static void declare(platform::TypeBuilder<SocialInit>& t);

    void onStart() override;
};

}  // namespace game
