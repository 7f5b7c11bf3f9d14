#pragma once

// Carriers built in code the way the shipped ones are: a worker with its own stack and walk
// animation, trays of cups, drop-off stations, doors and the upgrade panel's worker groups.

#include "customers/CustomersFixture.h"

#include "core/Timer.h"
#include "customers/Door.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/Prefs.h"
#include "player/IKControl.h"
#include "player/PlayerMarkers.h"
#include "player/Stack.h"
#include "workers/Helper.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeManager.h"
#include "workers/UpgradeStat.h"

#include <vector>

namespace testing_support {

class WorkersFixture : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        cupPref = CupTemplate();
    }

    // A carrier at `at` with a stack of its own (grips included) and a model with its animation.
    game::Helper* Carrier(platform::Vec3 at = {0, 0, 0}) {
        platform::SceneObject* body = make("Carrier");
        body->setPosition(at);
        auto* helper = body->addComponent<game::Helper>();
        platform::SceneObject* model = make("Model", body);
        helper->Anim = model->addComponent<platform::Animator>();
        model->addComponent<game::IKControl>();
        platform::SceneObject* column = make("Stack", body);
        column->setLocalPosition({0, 1, 0.5f});
        helper->TheStack = column->addComponent<game::Stack>();
        helper->TheStack->UseMax = false;
        auto* grips = column->addComponent<game::IkTargets>();
        grips->RH = make("RH", column);
        grips->LH = make("LH", column);
        return helper;
    }

    // A tray of `places` at `at` with cups in its first `cups` places.
    game::SlotManager* Tray(platform::Vec3 at, int places, int cups) {
        platform::SceneObject* holder = make("Tray");
        holder->setPosition(at);
        game::SlotManager* grid = Grid(holder, places);
        for (int i = 0; i < cups; ++i)
            Put(grid, i, world().copy(*cupPref, nullptr));
        return grid;
    }
    static void Put(game::SlotManager* grid, int place, platform::SceneObject* item) {
        game::Slot* slot = grid->Slots[static_cast<size_t>(place)].get();
        item->setPosition(slot->object().position());
        slot->TheOwner = item;
        if (auto* owner = item->getComponent<game::SlotOwner>()) owner->TargetSlot = slot;
    }

    // A station taking empty cups at `at`; with `gauge` seconds, a gauge at its own position.
    game::StackRemover* Station(platform::Vec3 at, float gauge = 0) {
        platform::SceneObject* holder = make("Station");
        holder->setPosition(at);
        auto* station = holder->addComponent<game::StackRemover>();
        station->CanLerp = false;
        station->MaxSize = 50;
        if (gauge > 0) {
            station->TheTimer = make("Gauge", holder)->addComponent<game::Timer>();
            station->TheTimer->MaxTime = gauge;
            station->TheTimer->AutoReset = false;
        }
        return station;
    }

    // The upgrade panel with the workers' and the harvesting workers' groups, at these levels.
    void WorkerLevels(int capacity, int speed, int harvesterSpeed = 0) {
        if (!gm->upgradeManager) {
            platform::SceneObject* panel = make("Upgrades");
            auto* upgrades = panel->addComponent<game::UpgradeManager>();
            upgrades->UpgradeHud = panel->addComponent<game::UpgradeHud>();
            upgrades->UpgradeHud->Workerupgrade = panel->addComponent<game::UpgradeStat>();
            upgrades->UpgradeHud->Workerupgrade->PrefName = "Worker";
            upgrades->UpgradeHud->Harvesterupgrade = panel->addComponent<game::UpgradeStat>();
            upgrades->UpgradeHud->Harvesterupgrade->PrefName = "Harvester";
            gm->upgradeManager = upgrades;
        }
        const int level = game::SpawnedLevelNumber();
        using game::UpgradeKey;
        using game::UpgradeKind;
        platform::Prefs::setInt(UpgradeKey(level, "Worker", UpgradeKind::Capacity), capacity);
        platform::Prefs::setInt(UpgradeKey(level, "Worker", UpgradeKind::Speed), speed);
        platform::Prefs::setInt(UpgradeKey(level, "Harvester", UpgradeKind::Speed), harvesterSpeed);
        gm->upgradeManager->UpgradeHud->Workerupgrade->RefreshAll();
        gm->upgradeManager->UpgradeHud->Harvesterupgrade->RefreshAll();
    }

    static int Held(const game::Helper& helper) { return static_cast<int>(helper.TheStack->Stacks.size()); }
    static float DistanceTo(const game::Helper& helper, const platform::SceneObject& place) {
        return platform::math::Distance(helper.object().position(), place.position());
    }
    // Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
    template <class Done>
    static int StepUntil(Done done, int limit = 1200) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return frame;
            step();
        }
        return done() ? limit : -1;
    }
};

}  // namespace testing_support
