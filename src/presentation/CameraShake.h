#pragma once

// Shakes the main camera about its rest place under the rig's pivot. The rig eases the pivot, never
// the camera itself, so a shake and the follow never pull against each other.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class CameraShake : public platform::Component {
    ORBIT_COMPONENT(CameraShake, platform::Component)
public:
    static void declare(platform::TypeBuilder<CameraShake>& t);

    // Shakes by `Amount` for `Duration` seconds. Callers may instead set shakeAmount and
    // shakeDuration and enable the component.
    void ShakeCam(float Amount, float Duration);

    void onCreate() override;
    void tick() override;

    platform::ObjectRef camTransform;  // what is shaken; this object when unset
    float shakeDuration = 0;           // seconds of shake left
    float shakeAmount = 0.7f;          // units: radius of the shake
    float decreaseFactor = 1.0f;       // how fast shakeDuration runs down
    platform::Vec3 originalPos{0};     // rest local position
};

}  // namespace game
