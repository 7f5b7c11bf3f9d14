// Adds the game's own state to the run report: the play flags, the player's pose and the global
// saved values as the game reads them (missing keys read as their defaults).

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/app/Module.h"
#include "platform/prefs/Prefs.h"
#include "player/Cam.h"
#include "player/Player.h"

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
    }
};

}  // namespace

ORBIT_MODULE(GameReport)

}  // namespace game
