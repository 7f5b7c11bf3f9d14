#pragma once

// Scrolls the main texture of its object's mesh renderer with the scene clock (belt surfaces). The
// offset follows the clock, not the time it has run: switched off it stops, switched on again it
// jumps to where the clock has got to.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class MeshRenderer;
}

namespace game {

class TextureMove : public platform::Component {
    ORBIT_COMPONENT(TextureMove, platform::Component)
public:
    static void declare(platform::TypeBuilder<TextureMove>& t);

    void onStart() override;
    void tick() override;

    float Speed = 5;
    platform::Vec2 DIr{0};  // texture units per second per unit of Speed, against the offset

private:
    platform::Ref<platform::MeshRenderer> renderer_;
};

}  // namespace game
