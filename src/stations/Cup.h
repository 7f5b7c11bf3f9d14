#pragma once

// A cup's look for its life step: the body, the straw, the crumpled used cup and the solid filling,
// each a part of the cup switched on or off. The cup also carries its drink (a Tank) and its filling
// scoops (an IceCream).

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "player/TheItem.h"

namespace game {

class Cup : public platform::Component {
    ORBIT_COMPONENT(Cup, platform::Component)
public:
    static void declare(platform::TypeBuilder<Cup>& t);

    void Refresh(Step ActiveStep);
    // Shows the solid filling (a restored filled cup).
    void Fill();
    // Replaces the scoops by the solid filling, in the material of the first scoop.
    void SwitchCream();

    platform::ObjectRef Straw;
    platform::ObjectRef Trash;
    platform::ObjectRef CupModel;
    platform::ObjectRef CreamFillObj;
};

}  // namespace game
