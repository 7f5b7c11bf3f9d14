/*
 * Opens a gate when the saved task index reaches TheLevel. onStart notes whether the gate was
 * closed, and Refresh acts on that: a gate already open is simply switched off, while one that
 * opens later runs its first action, a camera show and particles, and leaves the rest to
 * Deactivate 2 seconds later.
 */
#include "progression/LevelLock.h"

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "player/Cam.h"
#include "presentation/Bounce.h"

namespace game {

ORBIT_REGISTER(LevelLock)

void LevelLock::declare(platform::TypeBuilder<LevelLock>& t) {
    t.field("TheLevel", &LevelLock::TheLevel);
    t.field("LevelText", &LevelLock::LevelText);
    t.field("BeforeUnlockAction", &LevelLock::BeforeUnlockAction);
    t.field("UnlockAction", &LevelLock::UnlockAction);
    t.field("LevelLocked", &LevelLock::LevelLocked);
    t.field("Particles", &LevelLock::Particles);
    t.field("Holder", &LevelLock::Holder);
    t.op("Refresh", &LevelLock::Refresh);
    t.op("Deactivate", &LevelLock::Deactivate);
}

namespace {

void ShowCamera(platform::SceneObject& target) {
    GameManager* gm = GameManager::instance.get();
    if (Cam* cam = gm ? gm->cam.get() : nullptr) cam->ShowcasePoi(&target, 3);
}

}  // namespace

bool LevelLock::IsLocked() const {
    // Reaching the number is enough: with TheLevel 5 an index of 4 is locked and 5 is open.
    return platform::Prefs::getInt(keys::ActiveTask) < TheLevel;
}

void LevelLock::onStart() {
    // Must be set before Refresh, which uses it to choose between the opening show and switching
    // off at once.
    LevelLocked = IsLocked();
    Refresh();
}

void LevelLock::onDestroy() {
    LeaveTaskRegistry();
}

void LevelLock::LeaveTaskRegistry() {}

void LevelLock::Refresh() {
    // A lock that has switched itself off is passed over here, so later tasks do not start its
    // show again.
    if (!object().activeInHierarchy()) return;
    const int task = platform::Prefs::getInt(keys::ActiveTask);
    if (task >= TheLevel) {
        if (Holder) Holder->setActive(true);
        if (LevelLocked) {
            BeforeUnlockAction.invoke();
            ShowCamera(object());
            invokeLater("Deactivate", 2);
            if (Particles) Particles->setActive(true);
        } else {
            object().setActive(false);
        }
    } else if (Holder) {
        // With TheLevel 5 the sign shows at index 4 and is hidden at 3.
        Holder->setActive(TheLevel == task + 1);
    }
    // Players see numbers counted from 1: TheLevel 4 reads 5.
    for (const platform::Ref<platform::Text>& text : LevelText)
        if (text) text->setText(std::to_string(TheLevel + 1));
}

void LevelLock::Deactivate() {
    // A gate that was open at the start is hidden without the camera, the bounce or the unlock
    // action.
    if (LevelLocked) {
        ShowCamera(object());
        if (Bounce* bounce = getComponentInParent<Bounce>()) bounce->DelayBounce(0.1f);
        UnlockAction.invoke();
    }
    object().setActive(false);
}

}  // namespace game
