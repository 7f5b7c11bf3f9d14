#pragma once

// Starts its object's animation controller in a chosen state.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace game {

class PlayAnim : public platform::Component {
    ORBIT_COMPONENT(PlayAnim, platform::Component)
public:
    static void declare(platform::TypeBuilder<PlayAnim>& t);

    void onStart() override;

    std::string Anim;  // the state to play
};

}  // namespace game
