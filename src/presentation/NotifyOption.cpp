// A developer path: --notify TEXT@PATH raises a notification over the object at PATH and keeps it
// alive every frame as a blocked station would, so headless runs and screenshots can show one
// before any station raises its own.

#include "core/GameManager.h"
#include "platform/app/App.h"
#include "platform/app/Module.h"
#include "platform/scene/World.h"
#include "platform/time/FrameLoop.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationUi.h"

namespace game {

namespace {

[[maybe_unused]] const bool g_option = [] {
    platform::CommandLine::declareOption(
        {"--notify", "TEXT@PATH", "keep a notification with TEXT over the scene object at PATH (developer)"});
    return true;
}();

class NotifyOption : public platform::Module {
public:
    const char* name() const override { return "notify"; }
    int order() const override { return 110; }

    bool start(platform::AppContext& context, std::string& error) override {
        if (!context.options.has("--notify")) return true;
        const std::string value = context.options.value("--notify");
        const size_t at = value.rfind('@');
        if (at == std::string::npos || at == 0 || at + 1 == value.size()) {
            error =
                "--notify needs TEXT@PATH, e.g. STUCK@GameplayWorld/MelonDock/ProductionSide/Blender, not "
                "\"" +
                value + "\"";
            return false;
        }
        text_ = value.substr(0, at);
        path_ = value.substr(at + 1);
        hook_ = platform::FrameLoop::instance().addHook(platform::FramePhase::Input, [this] { keepAlive(); });
        return true;
    }

    void stop() override {
        if (hook_) platform::FrameLoop::instance().removeHook(hook_);
        hook_ = 0;
    }

private:
    void keepAlive() {
        GameManager* gm = GameManager::instance.get();
        NotificationMan* man = gm ? gm->notificationMan.get() : nullptr;
        // The cafe is spawned when the game manager starts; before that there is nothing to name.
        if (!man || !gm->hasStarted()) return;
        if (platform::SceneObject* existing = panel_.get()) {
            if (NotificationUi* ui = existing->getComponent<NotificationUi>()) ui->KeepAlive(0.5f);
            return;
        }
        platform::SceneObject* anchor = platform::World::instance().findObject(path_);
        if (!anchor) {
            if (!warned_) platform::App::fail("--notify: no object at " + path_);
            warned_ = true;
            return;
        }
        panel_ = man->CreateNotification(text_, anchor);
    }

    std::string text_;
    std::string path_;
    platform::ObjectRef panel_;
    platform::FrameLoop::HookId hook_ = 0;
    bool warned_ = false;
};

}  // namespace

ORBIT_MODULE(NotifyOption)

}  // namespace game
