/*
 * Projects the followed object onto the screen each tick and holds the marker inside bounds taken
 * at Setup. The marker retires itself once AliveTime has passed; if the object is gone, it stays
 * in place until then.
 */
#include "presentation/NotificationWorld.h"

#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "presentation/NotificationMan.h"

namespace game {

ORBIT_REGISTER(NotificationWorld)

namespace {

constexpr float kLife = 3;
constexpr float kMargin = 10;

// With an upper bound of 1080, 1075 becomes 1070, 4 becomes 10 and 500 stays as it is.
float ClampToBounds(float v, float upper) {
    if (v > upper - kMargin) return upper - kMargin;
    if (v < kMargin) return kMargin;
    return v;
}

}  // namespace

void NotificationWorld::declare(platform::TypeBuilder<NotificationWorld>& t) {
    t.field("AliveTime", &NotificationWorld::AliveTime);
    t.field("trans", &NotificationWorld::trans);
    t.field("MaxBounds", &NotificationWorld::MaxBounds);
    t.op("KeepAlive", &NotificationWorld::KeepAlive);
}

void NotificationWorld::Setup(platform::SceneObject* TheTrans) {
    trans = TheTrans;
    AliveTime = platform::Time::time() + kLife;
    const platform::ScreenRect safe = platform::Screen::safeArea();
    // A starting place until the first tick that finds both the object and a camera in front of
    // it.
    object().setPosition({safe.width, safe.height, 0});
    MaxBounds = {safe.width, safe.height};
}

void NotificationWorld::KeepAlive(float TheT) {
    AliveTime = platform::Time::time() + TheT;
}

void NotificationWorld::tick() {
    // Retiring switches the marker off, but the rest of this tick still runs, so the object must
    // remain valid after the call.
    if (AliveTime < platform::Time::time()) Retire(object());
    const platform::SceneObject* target = trans.get();
    const platform::Camera* camera = platform::Camera::main();
    if (!target || !camera) return;
    const platform::Vec3 screen = camera->worldToScreenPoint(target->position());
    // Behind the camera the projection mirrors the object: the marker keeps its last place.
    if (screen.z <= 0) return;
    object().setPosition(
        {ClampToBounds(screen.x, MaxBounds.x), ClampToBounds(screen.y, MaxBounds.y), screen.z});
}

}  // namespace game
