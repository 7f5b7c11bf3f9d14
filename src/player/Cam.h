#pragma once

// The follow camera rig. The root (this component) follows a target in world space; its child, the
// pivot, carries the main camera and eases toward one of several view anchors placed beside it under
// the root. The root never turns: its rotation is the frame joystick input is read in.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace game {

class Cam : public platform::Component {
    ORBIT_COMPONENT(Cam, platform::Component)
public:
    static void declare(platform::TypeBuilder<Cam>& t);

    // Glides to a point of interest for `customtime` seconds; a later call replaces an earlier one.
    void ShowcasePoi(platform::SceneObject* _Target, float customtime);
    // In close view only: turns the pivot toward an animal being fed and holds it there 0.3 s.
    void AnimalView(platform::SceneObject* Target);
    bool ShowcaseRunning() const;

    void onStart() override;
    void tick() override;

    platform::ObjectRef Target;
    float Speed = 10;  // follow rate, fraction of the gap per second
    float ShowcaseTimestamp = 0;
    platform::ObjectRef Pivot;
    platform::ObjectRef PivotTarget;
    platform::ObjectRef DefaultPos;
    platform::ObjectRef ShowcaseView;
    platform::ObjectRef CloseView;
    platform::ObjectRef CloseViewShowcaseview;
    platform::ObjectRef UpgradeView;
    bool IsCloseView = false;
    bool CameraPanForward = false;
    platform::Vec3 Offset{0};
    uint32_t NormalViewLayers = 0xffffffffu;  // main camera's culling mask in the default and upgrade views
    uint32_t CloseViewLayers = 0xffffffffu;   // ... while the locker panel is open
    float AnimalViewTimestamp = 0;            // the pivot's easing waits until then

private:
    void ChooseAnchor();
};

// Turns a world-space label or sign to face the main camera after all frame ticks.
class CamLookAt : public platform::Component {
    ORBIT_COMPONENT(CamLookAt, platform::Component)
public:
    void lateTick() override;

private:
    // What the last turn started from. While the camera stands still (about a third of the frames)
    // and nothing moved the label, turning again would write back the rotation it already has.
    bool turned_ = false;
    platform::Vec3 eye_{0};
    const platform::SceneObject* parent_ = nullptr;
    uint64_t parentPose_ = 0;
    platform::Vec3 localPosition_{0};
    platform::Quat localRotation_{1, 0, 0, 0};
    platform::Vec3 localScale_{1};
};

}  // namespace game
