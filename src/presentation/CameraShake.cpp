/*
 * Jolts a transform around its rest place until a countdown runs out, then puts it back and
 * switches itself off. ShakeCam, or a caller setting the fields, switches it on again.
 */
#include "presentation/CameraShake.h"

#include "platform/math/Random.h"
#include "platform/time/Clock.h"

namespace game {

ORBIT_REGISTER(CameraShake)

void CameraShake::declare(platform::TypeBuilder<CameraShake>& t) {
    t.field("camTransform", &CameraShake::camTransform);
    t.field("shakeDuration", &CameraShake::shakeDuration);
    t.field("shakeAmount", &CameraShake::shakeAmount);
    t.field("decreaseFactor", &CameraShake::decreaseFactor);
    t.field("originalPos", &CameraShake::originalPos);
}

void CameraShake::onCreate() {
    if (!camTransform) camTransform = object().ref();
    originalPos = camTransform->localPosition();
}

void CameraShake::ShakeCam(float Amount, float Duration) {
    shakeDuration = Duration;
    shakeAmount = Amount;
    setEnabled(true);
}

void CameraShake::tick() {
    if (!camTransform) return;
    if (shakeDuration > 0) {
        // Offset from the rest place, not from the last position, so the jolts do not add up to a
        // drift.
        camTransform->setLocalPosition(originalPos +
                                       platform::Random::instance().insideUnitSphere() * shakeAmount);
        // With decreaseFactor 2, a shakeDuration of 0.5 lasts 0.25 s.
        shakeDuration -= platform::Time::deltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        camTransform->setLocalPosition(originalPos);
        setEnabled(false);
    }
}

}  // namespace game
