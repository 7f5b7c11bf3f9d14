/*
 * Puts up panels and markers from two stores of switched-off copies, and copies a template only
 * when a store has nothing usable. A panel's Setup asks back here for its marker, so one
 * CreateNotification call normally yields both. When their time is up they come back through
 * Retire, which empties old references to them before storing them. Each Create call must run
 * Setup on what Show returns, since a reused copy still carries its last text, target and end
 * time.
 */
#include "presentation/NotificationMan.h"

#include "core/GameManager.h"
#include "platform/scene/World.h"
#include "presentation/NotificationUi.h"
#include "presentation/NotificationWorld.h"

#include <algorithm>
#include <tuple>

namespace game {

ORBIT_REGISTER(NotificationMan)

void NotificationMan::declare(platform::TypeBuilder<NotificationMan>& t) {
    t.field("SpawnParent", &NotificationMan::SpawnParent);
    t.field("WorldUiSpawnParent", &NotificationMan::WorldUiSpawnParent);
    t.field("NotificationPref", &NotificationMan::NotificationPref);
    t.field("NotificationWorldPref", &NotificationMan::NotificationWorldPref);
    t.field("Stock", &NotificationMan::Stock);
}

void NotificationMan::onStart() {
    // Kept switched off under their parents as taken-down ones are, so that the first notifications
    // shown together copy no template in play.
    platform::World& world = platform::World::instance();
    for (auto [pref, parent, kept] :
         {std::tuple{NotificationPref.get(), SpawnParent.get(), &keptPanels_},
          std::tuple{NotificationWorldPref.get(), WorldUiSpawnParent.get(), &keptMarkers_}}) {
        if (!pref || !parent) continue;
        // A negative Stock counts as 0 here; cast straight to size_t it would ask for an enormous
        // reserve. A Stock of 3 makes three panels and three markers.
        kept->reserve(kept->size() + static_cast<size_t>(std::max(Stock, 0)));
        for (int i = 0; i < Stock; ++i) {
            platform::SceneObject* copy = world.copy(*pref, parent);
            copy->setActive(false);
            kept->push_back(copy->ref());
        }
    }
}

platform::SceneObject* NotificationMan::CreateNotification(const std::string& Details,
                                                           platform::SceneObject* TheTrans) {
    const platform::SceneObject* pref = NotificationPref.get();
    platform::SceneObject* parent = SpawnParent.get();
    if (!pref || !parent) return nullptr;
    platform::SceneObject* panel = Show(keptPanels_, *pref, *parent);
    if (NotificationUi* ui = panel->getComponent<NotificationUi>()) ui->Setup(Details, TheTrans);
    return panel;
}

platform::SceneObject* NotificationMan::CreateNotificationTarget(platform::SceneObject* TheTrans) {
    const platform::SceneObject* pref = NotificationWorldPref.get();
    platform::SceneObject* parent = WorldUiSpawnParent.get();
    if (!pref || !parent) return nullptr;
    platform::SceneObject* marker = Show(keptMarkers_, *pref, *parent);
    if (NotificationWorld* world = marker->getComponent<NotificationWorld>()) world->Setup(TheTrans);
    return marker;
}

void NotificationMan::Retire(platform::SceneObject& shown) {
    // The component found on the object picks the store; an object with neither component is
    // destroyed instead.
    std::vector<platform::ObjectRef>* kept = shown.getComponent<NotificationUi>()      ? &keptPanels_
                                             : shown.getComponent<NotificationWorld>() ? &keptMarkers_
                                                                                       : nullptr;
    if (!kept) {
        platform::World::instance().destroy(&shown);
        return;
    }
    shown.setActive(false);
    // Old references must go empty, or a caller could prolong a switched-off panel, or later one
    // showing somebody else's notice. The store's own reference is taken after this, so it stays
    // good.
    platform::World::instance().renewHandle(shown);
    kept->push_back(&shown);
}

platform::SceneObject* NotificationMan::Show(std::vector<platform::ObjectRef>& kept,
                                             const platform::SceneObject& pref,
                                             platform::SceneObject& parent) {
    // Takes the most recently stored copy first. Unusable entries are dropped for good on the way,
    // so the loop ends with a hit or an empty store.
    while (!kept.empty()) {
        platform::SceneObject* o = kept.back().get();
        kept.pop_back();
        // One taken down with its parent, or kept under a parent no longer used, is not reused.
        if (!o || o->isDestroyed() || o->parent() != &parent) continue;
        // A new notification belongs at the end of its parent, while a reused one would otherwise
        // keep its old place among the others.
        o->setAsLastSibling();
        o->setActive(true);
        return o;
    }
    return platform::World::instance().copy(pref, &parent);
}

void Retire(platform::SceneObject& shown) {
    GameManager* gm = GameManager::instance.get();
    if (NotificationMan* maker = gm ? gm->notificationMan.get() : nullptr)
        maker->Retire(shown);
    else
        platform::World::instance().destroy(&shown);
}

void KeepNotification(platform::ObjectRef& shown, const std::string& Details, platform::SceneObject* TheTrans,
                      float TheT) {
    platform::SceneObject* panel = shown.get();
    if (NotificationUi* ui =
            panel && !panel->isDestroyed() ? panel->getComponent<NotificationUi>() : nullptr) {
        // Details and TheTrans are ignored while the panel lives. TheT replaces the time left
        // rather than adding to it: a new panel starts with 3 s, and a call with 0.5 one frame
        // later cuts that to 0.5 s.
        ui->KeepAlive(TheT);
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (NotificationMan* maker = gm ? gm->notificationMan.get() : nullptr)
        shown = maker->CreateNotification(Details, TheTrans);
}

}  // namespace game
