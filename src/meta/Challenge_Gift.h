#pragma once

// A challenge gift on the HUD: it counts the reports of its task type on its own, whether or not the
// task list is on, and pays its reward once, after which it stays hidden. Its saved keys carry its
// place among its siblings.

#include "meta/TheTask.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

class Challenge_Gift : public platform::Component {
    ORBIT_COMPONENT(Challenge_Gift, platform::Component)
public:
    static void declare(platform::TypeBuilder<Challenge_Gift>& t);

    // Hides the gift once collected, shows it otherwise.
    void DoneCheck();
    void Refresh();
    void AddChallenge(int Amount);
    // Offers the reward once the target is reached.
    void CheckReady();
    void Collected();

    void onStart() override;
    void onPointerDown(const platform::PointerEvent& event) override;

    TheTask _Task;
    platform::Ref<platform::Text> HeaderText;
    platform::Ref<platform::Text> TaskText;
};

}  // namespace game
