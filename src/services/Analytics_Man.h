#pragma once

// Starts the analytics service and forwards the game's progression events to it. Nothing is read
// back: a service that fails is never seen by the game.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace game {

class Analytics_Man : public platform::Component {
    ORBIT_COMPONENT(Analytics_Man, platform::Component)
public:
    static void declare(platform::TypeBuilder<Analytics_Man>& t);

    void onStart() override;
    // Status: Undefined 0, Start 1, Complete 2, Fail 3; the game sends only Complete.
    void Progression(int progressionStatus, const std::string& Progression);
};

}  // namespace game
