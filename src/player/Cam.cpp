/*
 * Each tick picks a view anchor, eases the pivot toward it in local space, then moves the root
 * toward its target in world space. Showcases and animal views are timestamps compared with the
 * game clock, so they end by themselves once the clock passes them. A second component turns its
 * object to the main camera late in the frame and skips the work when nothing it depends on has
 * changed.
 */
#include "player/Cam.h"

#include "platform/reflect/TypeBuilder.h"

#include "core/GameManager.h"
#include "core/UiMan.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "player/Player.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"

#include <cstring>

namespace game {

ORBIT_REGISTER(Cam)
ORBIT_REGISTER(CamLookAt)

using platform::math::Clamp01;

void Cam::declare(platform::TypeBuilder<Cam>& t) {
    t.field("Target", &Cam::Target);
    t.field("Speed", &Cam::Speed);
    t.field("ShowcaseTimestamp", &Cam::ShowcaseTimestamp);
    t.field("Pivot", &Cam::Pivot);
    t.field("PivotTarget", &Cam::PivotTarget);
    t.field("DefaultPos", &Cam::DefaultPos);
    t.field("ShowcaseView", &Cam::ShowcaseView);
    t.field("CloseView", &Cam::CloseView);
    t.field("CloseViewShowcaseview", &Cam::CloseViewShowcaseview);
    t.field("UpgradeView", &Cam::UpgradeView);
    t.field("IsCloseView", &Cam::IsCloseView);
    t.field("CameraPanForward", &Cam::CameraPanForward);
    t.field("Offset", &Cam::Offset);
    t.field("NormalViewLayers", &Cam::NormalViewLayers);
    t.field("CloseViewLayers", &Cam::CloseViewLayers);
    t.field("AnimalViewTimestamp", &Cam::AnimalViewTimestamp);
    t.op("AnimalView", &Cam::AnimalView);
}

void Cam::onStart() {
    PivotTarget = DefaultPos;
}

bool Cam::ShowcaseRunning() const {
    return ShowcaseTimestamp > platform::Time::time();
}

void Cam::ShowcasePoi(platform::SceneObject* _Target, float customtime) {
    // The target stays on this object until the first tick after the time is up, which hands it
    // back to the player.
    Target = _Target;
    ShowcaseTimestamp = platform::Time::time() + customtime;
}

void Cam::AnimalView(platform::SceneObject* target) {
    if (!IsCloseView || !target || !Pivot) return;
    // Each call pushes the hold 0.3 s past now, so tick does not ease the pivot back between
    // repeated calls.
    AnimalViewTimestamp = platform::Time::time() + 0.3f;
    platform::Vec3 from = Pivot->position();
    platform::Quat look = platform::math::LookRotation(target->position() - from, platform::math::kUp);
    // One call turns only part of the way: at a frame time of 0.02 s it covers 0.1 of the
    // remaining angle, so the caller has to repeat it to finish the turn.
    Pivot->setRotation(platform::math::Slerp(Pivot->rotation(), look, 5.0f * platform::Time::deltaTime()));
}

namespace {

bool Shown(const platform::ObjectRef& panel) {
    return panel && panel->activeInHierarchy();
}

bool UpgradePanelShown(const GameManager& gm) {
    const UpgradeManager* manager = gm.upgradeManager.get();
    const UpgradeHud* hud = manager ? manager->UpgradeHud.get() : nullptr;
    return hud && hud->IsOpen();
}

}  // namespace

// The first matching case wins: close view, showcase, upgrade panel, locker panel, default. Close
// view and showcases leave the culling mask alone, so a showcase that starts while the locker
// panel is open keeps the locker's layers.
void Cam::ChooseAnchor() {
    GameManager* gm = GameManager::instance.get();
    platform::Camera* camera = platform::Camera::main();
    auto setMask = [&](uint32_t mask) {
        if (camera) camera->cullingMask = mask;
    };
    if (IsCloseView) {
        PivotTarget = ShowcaseRunning() ? CloseViewShowcaseview : CloseView;
    } else if (ShowcaseRunning()) {
        PivotTarget = ShowcaseView;
    } else if (gm && UpgradePanelShown(*gm)) {
        PivotTarget = UpgradeView;
        setMask(NormalViewLayers);
    } else if (gm && gm->uiman && Shown(gm->uiman->LockerHud)) {
        PivotTarget = UpgradeView;
        setMask(CloseViewLayers);
    } else {
        PivotTarget = DefaultPos;
        setMask(NormalViewLayers);
    }
}

void Cam::tick() {
    const float dt = platform::Time::deltaTime();
    ChooseAnchor();

    if (PivotTarget && Pivot && AnimalViewTimestamp < platform::Time::time()) {
        // Local poses are compared because the anchors sit beside the pivot under the same root.
        // At a frame time of 0.02 s the position closes 0.1 of its gap and the rotation 0.4, so
        // the turn settles well before the move.
        Pivot->setLocalPosition(
            platform::math::Lerp(Pivot->localPosition(), PivotTarget->localPosition(), Clamp01(5.0f * dt)));
        Pivot->setLocalRotation(
            platform::math::Slerp(Pivot->localRotation(), PivotTarget->localRotation(), 20.0f * dt));
    }

    // Without a target only the following stops; the pivot has already been eased above.
    if (!Target) return;
    platform::SceneObject& root = object();
    if (!ShowcaseRunning()) {
        // The lean uses the target before it is set back to the player: right after a showcase, the
        // showcase object.
        if (CameraPanForward)
            Offset = platform::math::Lerp(Offset, Target->rotation() * platform::Vec3(0, 0, 2),
                                          Clamp01(5.0f * dt));
        GameManager* gm = GameManager::instance.get();
        // This is what ends a showcase: the follow target returns to the player. If no player is
        // registered, the old target is kept.
        if (gm && gm->ThePlayer) Target = &gm->ThePlayer->object();
        root.setPosition(
            platform::math::Lerp(root.position(), Target->position() + Offset, Clamp01(Speed * dt)));
    } else {
        // Half the follow rate and no lean: at Speed 10 and a frame time of 0.02 s it closes 0.1
        // of the gap instead of 0.2.
        root.setPosition(
            platform::math::Lerp(root.position(), Target->position(), Clamp01(Speed * 0.5f * dt)));
    }
}

void CamLookAt::lateTick() {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Vec3 eye = camera->object().position();
    platform::SceneObject& o = object();
    const platform::SceneObject* parent = o.parent();
    const uint64_t parentPose = parent ? parent->poseVersion() : 0;
    // All of these must match the last turn, because a change to the eye, the parent or the
    // object's own local pose can each alter the rotation needed.
    if (turned_ && parent == parent_ && parentPose == parentPose_ && platform::math::SameBits(eye, eye_) &&
        platform::math::SameBits(o.localPosition(), localPosition_) &&
        platform::math::SameBits(o.localRotation(), localRotation_) &&
        platform::math::SameBits(o.localScale(), localScale_))
        return;
    o.lookAt(eye);
    turned_ = true;
    eye_ = eye;
    parent_ = parent;
    parentPose_ = parentPose;
    // Read after lookAt so that the saved pose includes the turn; saving the earlier rotation
    // would make the next comparison fail whenever the turn had changed it.
    localPosition_ = o.localPosition();
    localRotation_ = o.localRotation();
    localScale_ = o.localScale();
}

}  // namespace game
