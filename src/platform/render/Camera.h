#pragma once

// A perspective camera looking along its object's forward axis (+z), with +x right and +y up on the
// screen. Screen positions are pixels from the bottom-left corner of what it draws into: the
// screen, or its off-screen target when it has one.

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/Component.h"

#include <memory>

namespace platform {

enum class CameraClear {
    Color,      // clear to clearColor (alpha included) and clear depth
    DepthOnly,  // keep what earlier cameras drew, clear depth
    Nothing,
};
ORBIT_ENUM(CameraClear, Color, DepthOnly, Nothing)

class Camera : public Component {
    ORBIT_COMPONENT(Camera, Component)
public:
    static void declare(TypeBuilder<Camera>& t);

    void onEnable() override;
    void onDisable() override;

    // The main camera: the first enabled camera of the running scene with isMain set, or else the
    // first enabled camera; null when there is none.
    static Camera* main();

    // Projection
    struct Ray {
        Vec3 origin;     // on the near plane
        Vec3 direction;  // unit length
    };
    // (x, y) in pixels from the bottom-left corner and the depth in world units along the camera's
    // forward axis: depth > 0 is in front of the camera.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The inverse: a pixel position and a depth in front of the camera back to a world point.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // The ray from the camera through a pixel (for ray casts into the scene).
    Ray screenPointToRay(Vec2 pixel) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    bool sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    // Drawing
    // Null draws to the screen. A camera with a target draws into it every frame while enabled.
    const std::shared_ptr<RenderTarget>& target() const { return target_; }
    void setTarget(std::shared_ptr<RenderTarget> target) { target_ = std::move(target); }
    // Draws this camera once, now, into its target (or the screen frame); false when no renderer runs.
    bool render();

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClear clearMode = CameraClear::Color;
    Color clearColor{0.55f, 0.7f, 0.85f, 1};
    uint32_t cullingMask = 0xffffffffu;  // bit n: objects on layer n are drawn
    int depth = 0;                       // cameras draw in ascending depth
    bool isMain = false;

private:
    std::shared_ptr<RenderTarget> target_;
    int registrySlot_ = -1;

    // The two matrices as last worked out, with what they were worked out from: markers pinned over
    // the world ask for many points a frame from a camera that moves at most once.
    struct Projection {
        bool valid = false;
        uint64_t pose = 0;
        float fieldOfView = 0, nearClip = 0, farClip = 0;
        int width = 0, height = 0;
        Mat4 view{1}, projection{1};
    };
    mutable Projection projection_;
};

}  // namespace platform
