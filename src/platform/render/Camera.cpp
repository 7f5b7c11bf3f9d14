/*
 * Turns a component's pose and lens settings into view and projection matrices, and maps points
 * between the world and pixels. Enabling enters the camera in the shared render registry,
 * disabling takes it out, and the main camera is picked from that list. Sizes come from the
 * off-screen target or else the screen, so the aspect and both mappings follow whichever is in
 * use.
 */
#include "platform/render/Camera.h"

#include "platform/app/Screen.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform {

ORBIT_REGISTER(Camera)

void Camera::declare(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClip", &Camera::nearClip);
    t.field("farClip", &Camera::farClip);
    t.field("clearMode", &Camera::clearMode);
    t.field("clearColor", &Camera::clearColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("depth", &Camera::depth);
    t.field("isMain", &Camera::isMain);
}

void Camera::onEnable() {
    RenderRegistry::instance().cameras.add(this, registrySlot_);
}

void Camera::onDisable() {
    RenderRegistry::instance().cameras.remove(registrySlot_);
}

Camera* Camera::main() {
    const auto& cameras = RenderRegistry::instance().cameras;
    Camera* first = nullptr;
    uint64_t firstSeq = 0, mainSeq = 0;
    Camera* flagged = nullptr;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const uint64_t seq = cameras.sequence(i);
        // Compares sequence numbers, so slot order does not matter. With sequences 7, 3, 5 and
        // isMain set on 7 and 5, first ends at 3, flagged at 5, and 5 is returned.
        if (!first || seq < firstSeq) {
            first = cameras[i];
            firstSeq = seq;
        }
        if (cameras[i]->isMain && (!flagged || seq < mainSeq)) {
            flagged = cameras[i];
            mainSeq = seq;
        }
    }
    return flagged ? flagged : first;
}

int Camera::pixelWidth() const {
    return target_ ? target_->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return target_ ? target_->height() : Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::viewMatrix() const {
    const SceneObject& o = object();
    // Unit scale keeps the object's own scale out of the view, so depths stay in world units.
    const Mat4 world = math::Compose(o.position(), o.rotation(), Vec3{1});
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    const float nearZ = std::max(nearClip, 1e-4f);
    // Keeps the depth range from collapsing to zero: near 0.3 with far 0.1 gives a far plane of
    // 0.3003.
    const float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDegToRad, aspect(), nearZ,
                                 farZ);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Projection& p = projection_;
    const uint64_t pose = object().poseVersion();
    const int width = pixelWidth(), height = pixelHeight();
    if (!p.valid || p.pose != pose || !math::SameBits(p.fieldOfView, fieldOfView) ||
        !math::SameBits(p.nearClip, nearClip) || !math::SameBits(p.farClip, farClip) || p.width != width ||
        p.height != height) {
        // The values are positional and must follow Projection's field order. A new input to
        // either matrix also has to join the test above, or stale matrices get reused.
        p = {true, pose, fieldOfView, nearClip, farClip, width, height, viewMatrix(), projectionMatrix()};
    }
    const Vec4 view = p.view * Vec4(world, 1);
    const Vec4 clip = p.projection * view;
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to pixels: 0.5 across a width of 800 gives (0.25 + 0.5) * 800 = 600.
    const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(height);
    return {x, y, view.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const float tanHalf = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * math::kDegToRad * 0.5f);
    const float nx = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
    const float ny = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
    // Depth is measured along the forward axis, not along the ray. At 90 degrees and 800x600,
    // pixel (600, 300) at depth 10 gives nx 0.5, ny 0 and local (6.67, 0, 10).
    const Vec3 local{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    return object().position() + math::Rotate(object().rotation(), local);
}

Camera::Ray Camera::screenPointToRay(Vec2 pixel) const {
    // The minimum depth keeps this point apart from the camera's position, so the difference has a
    // direction.
    const Vec3 nearPoint = screenToWorldPoint({pixel, std::max(nearClip, 1e-4f)});
    return {nearPoint, math::Normalized(nearPoint - object().position())};
}

bool Camera::render() {
    return Renderer::instance().renderCamera(*this);
}

}  // namespace platform
