#pragma once

// A game manager with its pools and notifications, and the templates of the pooled things the
// station tests hand around: cups with their look and drink, crates with a grid of produce, packs
// with a grid of places, and produce tagged with its juice kind.

#include "support/EngineFixture.h"

#include "core/GameManager.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "player/TheItem.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationUi.h"
#include "stations/Crate.h"
#include "stations/Cup.h"
#include "stations/ItemManager.h"
#include "stations/JuiceShow.h"
#include "stations/PoolManager.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/Tank.h"

#include <string>
#include <vector>

namespace testing_support {

class StationFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::PrefStore::instance().reset();
        game::GameManager::instance.reset();
        platform::SceneObject* managers = make("GameManager");
        gm = managers->addComponent<game::GameManager>();
        pools = make("Pools")->addComponent<game::PoolManager>();
        gm->poolman = pools;
        notifications = managers->addComponent<game::NotificationMan>();
        notifications->SpawnParent = make("Panels");
        platform::SceneObject* panel = Template("Notification");
        auto* ui = panel->addComponent<game::NotificationUi>();
        ui->DetailsText =
            world().createObjectIn(&world().templates(), "Details", panel)->addComponent<platform::Text>();
        notifications->NotificationPref = panel;
        gm->notificationMan = notifications;
    }
    void TearDown() override {
        game::GameManager::instance.reset();
        platform::PrefStore::instance().reset();
        EngineFixture::TearDown();
    }

    static platform::SceneObject* Template(const std::string& name, platform::SceneObject* parent = nullptr) {
        return world().createObjectIn(&world().templates(), name, parent);
    }

    // A grid of `count` places one unit apart along x under `owner`.
    static game::SlotManager* Grid(platform::SceneObject* owner, int count) {
        auto* grid = owner->addComponent<game::SlotManager>();
        for (int i = 0; i < count; ++i) {
            platform::SceneObject* place = world().createObjectIn(owner->scene(), "Slot", owner);
            place->setLocalPosition({static_cast<float>(i), 0, 0});
            grid->Slots.push_back(place->addComponent<game::Slot>());
        }
        return grid;
    }

    // A cup: body, straw, used-cup look and filling, and a drink.
    static platform::SceneObject* CupTemplate() {
        platform::SceneObject* cup = Template("Cup");
        cup->addComponent<game::TheItem>();
        cup->addComponent<game::SlotOwner>();
        auto* look = cup->addComponent<game::Cup>();
        look->CupModel = Template("Body", cup);
        look->Straw = Template("Straw", cup);
        look->Trash = Template("Trash", cup);
        look->CreamFillObj = Template("Filling", cup);
        look->Straw->setActive(false);
        look->Trash->setActive(false);
        look->CreamFillObj->setActive(false);
        cup->addComponent<game::Tank>();
        return cup;
    }

    static platform::SceneObject* Produce(const std::string& name, game::JuiceColor kind) {
        platform::SceneObject* item = Template(name);
        item->addComponent<game::TheItem>();
        item->addComponent<game::SlotOwner>();
        item->addComponent<game::JuiceShow>()->type = kind;
        return item;
    }

    // A crate (or a pack) whose grid has `places` slots.
    static platform::SceneObject* CrateTemplate(int places) {
        platform::SceneObject* crate = Holder("Crate", places);
        crate->addComponent<game::Crate>()->slotman = crate->getComponent<game::SlotManager>();
        return crate;
    }
    static platform::SceneObject* PackTemplate(int places) {
        platform::SceneObject* pack = Holder("Pack", places);
        pack->addComponent<game::ItemManager>()->slotman = pack->getComponent<game::SlotManager>();
        return pack;
    }
    static platform::SceneObject* Holder(const std::string& name, int places) {
        platform::SceneObject* holder = Template(name);
        holder->addComponent<game::TheItem>();
        Grid(holder, places);
        return holder;
    }

    // A row of the game manager's material table: `kind` drawn in a fresh material, returned.
    std::shared_ptr<platform::Material> AddJuice(game::JuiceColor kind) {
        game::JuiceType row;
        row._JuiceColor = kind;
        row.Mat = std::make_shared<platform::Material>();
        row.FloorMat = std::make_shared<platform::Material>();
        gm->Juices.push_back(row);
        return row.Mat;
    }

    // The texts of the notification panels alive now.
    static std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (game::NotificationUi* ui : world().findAll<game::NotificationUi>())
            if (!ui->isDestroyed() && ui->DetailsText) texts.push_back(ui->DetailsText->text());
        return texts;
    }

    game::GameManager* gm = nullptr;
    game::PoolManager* pools = nullptr;
    game::NotificationMan* notifications = nullptr;
};

}  // namespace testing_support
