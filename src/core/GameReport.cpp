// Adds the game's own state to the run report: the play flags, the player's pose and what it carries,
// the global saved values as the game reads them (missing keys read as their defaults), the texts of the
// notifications on screen, every object pool with its size and the number of its objects in use, the
// running scene and the live cafe.

#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/app/Module.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "player/Cam.h"
#include "player/HandCart.h"
#include "player/Player.h"
#include "player/Stack.h"
#include "player/TheItem.h"
#include "presentation/NotificationUi.h"
#include "progression/Level.h"
#include "progression/LevelManager.h"
#include "stations/Cup.h"
#include "stations/JuiceShow.h"
#include "stations/PoolManager.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

template <class E>
const char* NameOf(E value) {
    return OrbitEnumInfo(static_cast<E*>(nullptr)).nameOf(static_cast<int>(value));
}

// What an item is: produce by its juice kind, a cup by the juice of the cafe it was filled in, and
// anything else (crates, packs, cash bundles) by the pool it came from.
std::string KindOf(const platform::SceneObject& item, const PoolManager* pools) {
    if (const JuiceShow* produce = item.getComponent<JuiceShow>()) return NameOf(produce->type);
    if (item.getComponent<Cup>()) {
        const std::vector<Level*> levels = platform::World::instance().findAll<Level>();
        return NameOf(levels.empty() ? JuiceColor::None : levels.front()->TheJuiceType);
    }
    if (pools)
        for (const PoolManager::PoolView& view : pools->AllPools())
            for (const platform::ObjectRef& entry : *view.entries)
                if (entry.get() == &item) return std::string(view.name);
    return item.name();
}

// The items of a carried stack, bottom first, each as its kind and step.
nlohmann::json Carried(const Stack* stack, const PoolManager* pools) {
    nlohmann::json items = nlohmann::json::array();
    if (!stack) return items;
    for (const platform::ObjectRef& entry : stack->Stacks) {
        const platform::SceneObject* item = entry.get();
        if (!item) continue;
        nlohmann::json one = {{"kind", KindOf(*item, pools)}};
        if (const TheItem* flier = item->getComponent<TheItem>()) one["step"] = NameOf(flier->ActiveStep);
        items.push_back(one);
    }
    return items;
}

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
            const HandCart* cart = player->TheHandCart.get();
            out["player"] = {{"position", {p.x, p.y, p.z}},
                             {"euler", {e.x, e.y, e.z}},
                             {"hands", Carried(player->HandStack.get(), gm->poolman.get())},
                             {"cart", Carried(cart ? cart->TheStack.get() : nullptr, gm->poolman.get())}};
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
        out["scene"] = platform::World::instance().activeScene().name();
        // The live cafe: its place in the level list, its name and its number.
        const LevelManager* levels = gm ? gm->levelManager.get() : nullptr;
        if (const Level* level = levels ? levels->SpawnedLevelComponent() : nullptr)
            out["level"] = {{"index", levels->SpawnedIndex()},
                            {"name", level->object().name()},
                            {"WhichLevel", level->WhichLevel}};
    }
};

}  // namespace

ORBIT_MODULE(GameReport)

}  // namespace game
