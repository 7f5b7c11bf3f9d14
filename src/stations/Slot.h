#pragma once

// One place of a slot grid. It holds at most one object; a slot whose owner was destroyed is free.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Slot : public platform::Component {
    ORBIT_COMPONENT(Slot, platform::Component)
public:
    static void declare(platform::TypeBuilder<Slot>& t);

    // Room under the place for the one owner it holds: made on creation, or earlier for a place in
    // an object made ahead of use.
    void prepare() override;
    void onCreate() override;

    platform::ObjectRef TheOwner;  // none when free

private:
    bool reserved_ = false;
};

}  // namespace game
