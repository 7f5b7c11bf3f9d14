// Adds the game's own state to the run report: the play flags, the player's pose and the global
// saved values as the game reads them (missing keys read as their defaults), the texts of the
// notifications on screen, and every object pool with its size and the number of its objects in use.

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/app/Module.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "player/Cam.h"
#include "player/Player.h"
#include "presentation/NotificationUi.h"
#include "stations/PoolManager.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

class GameReport : public platform::Module {
public:
    const char* name() const override { return "game"; }
    int order() const override { return 100; }
    bool start(platform::AppContext&, std::string&) override { return true; }

    void report(nlohmann::json& out) override {
        GameManager* gm = GameManager::instance.get();
        out["started"] = gm && gm->GameStarted;
        out["finished"] = gm && gm->GameFinished;
        if (Player* player = gm ? gm->ThePlayer.get() : nullptr) {
            platform::Vec3 p = player->object().position();
            platform::Vec3 e = player->object().eulerAngles();
            out["player"] = {{"position", {p.x, p.y, p.z}}, {"euler", {e.x, e.y, e.z}}};
        }
        if (Cam* cam = gm ? gm->cam.get() : nullptr) {
            platform::Vec3 p = cam->object().position();
            out["camera"] = {{"position", {p.x, p.y, p.z}}};
        }
        nlohmann::json saved = nlohmann::json::object();
        for (const char* key : keys::kGlobalIntKeys)
            saved[key] = platform::Prefs::getInt(key);
        out["saved"] = saved;
        // The text of every notification panel alive at exit, oldest first.
        nlohmann::json notifications = nlohmann::json::array();
        for (NotificationUi* panel : platform::World::instance().findAll<NotificationUi>())
            if (!panel->isDestroyed())
                notifications.push_back(panel->DetailsText ? panel->DetailsText->text() : std::string());
        out["notifications"] = notifications;
        nlohmann::json pools = nlohmann::json::object();
        if (const PoolManager* pool = gm ? gm->poolman.get() : nullptr) {
            for (const PoolManager::PoolView& view : pool->AllPools()) {
                int active = 0;
                for (const platform::ObjectRef& entry : *view.entries)
                    active += entry && !entry->isDestroyed() && entry->activeSelf() ? 1 : 0;
                pools[std::string(view.name)] = {{"size", view.entries->size()}, {"active", active}};
            }
        }
        out["pools"] = pools;
    }
};

}  // namespace

ORBIT_MODULE(GameReport)

}  // namespace game
