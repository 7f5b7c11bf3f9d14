/*
 * Builds the scene shared by the task tests and gives them helpers to run it. SetUp wires up
 * everything but the manager, so that a test can first write the saved values which the manager
 * reads as it starts. start() then creates the manager from a list of tasks, and a later call
 * replaces it while the store stays as it is. Progress, the current index and the coins live in
 * that store, which is cleared before and after each test. The helpers at the end step the world
 * or read back panels, icons, events and coins.
 */
#pragma once

// The game scene with the task list: the panel template (goal, bar, progress, gift, flash, number),
// the spawn point of the panels, the star template, the reward panel with its cash bundle, the wallet
// with its coin counter and icons, the interface sounds, analytics, and two challenge gifts side by
// side (carried cups, sales). "Restarting" builds a new manager over the same store.

#include "core/CashMan.h"
#include "core/CashUi.h"
#include "core/TotalCash.h"
#include "meta/Challenge_Gift.h"
#include "meta/Star.h"
#include "meta/TaskReward.h"
#include "meta/TaskUi.h"
#include "meta/TasksMan.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "presentation/NotificationSound.h"
#include "presentation/Sounds.h"
#include "services/Analytics_Man.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

namespace testing_support {

// Stands in for the guided tutorial's manager: the task list waits while its object is shown.
class TutorialStandIn : public platform::Component {
    ORBIT_COMPONENT(TutorialStandIn, platform::Component)
public:
    static void declare(platform::TypeBuilder<TutorialStandIn>&) {}
};

class TasksFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The store is a single instance that outlives the scene. It is cleared before build() so
        // that the scene does not start from values saved by an earlier test.
        platform::PrefStore::instance().reset();
        build();
        gm->analytics_Man = gm->object().addComponent<game::Analytics_Man>();
        platform::SceneObject* sounds = make("Sounds");
        sound = sounds->addComponent<platform::AudioSource>();
        auto* player = sounds->addComponent<game::NotificationSound>();
        auto* notification = make("Notification", sounds)->addComponent<game::Sounds>();
        // The manager's sound is recognised by this entry's clip, which notifying() compares by
        // name.
        notification->WhichSound = game::SoundType::Notification;
        notification->TheSound = platform::AudioClip::named("Notification");
        player->TheSounds.push_back(notification);
        gm->TheSoundMan = player;

        cash = gm->object().addComponent<game::CashMan>();
        gm->cashman = cash;
        platform::SceneObject* counter = make("CoinCounter");
        platform::SceneObject* coin = make("Coin", counter);
        coin->setPosition({540, 1800, 0});
        counter->addComponent<game::TotalCash>()->CashTarget = coin;
        canvas = make("UI");
        cash->spawnParent = canvas;
        // The icon goes among the templates, where findAll does not count it. landAll() waits
        // until no CashUi is found and could never succeed if this one were included.
        platform::SceneObject* icon = world().createObjectIn(&world().templates(), "CashUi");
        icon->addComponent<game::CashUi>();
        cash->CashUiPref = icon;

        panelTemplate = world().createObjectIn(&world().templates(), "TaskPanel");
        panelTemplate->addComponent<platform::Animator>();
        auto* ui = panelTemplate->addComponent<game::TaskUi>();
        // The texts, bar, gift and flash all hang below Holder, so the panel can slide by moving
        // Holder while its root object stays in place.
        platform::SceneObject* holder = world().createObjectIn(&world().templates(), "Holder", panelTemplate);
        ui->Holder = holder;
        ui->TaskText =
            world().createObjectIn(&world().templates(), "Goal", holder)->addComponent<platform::Text>();
        ui->SliderImg =
            world().createObjectIn(&world().templates(), "Fill", holder)->addComponent<platform::UiImage>();
        ui->ProgressText =
            world().createObjectIn(&world().templates(), "Progress", holder)->addComponent<platform::Text>();
        ui->LevelText =
            world().createObjectIn(&world().templates(), "Number", holder)->addComponent<platform::Text>();
        platform::SceneObject* gift = world().createObjectIn(&world().templates(), "Gift", holder);
        gift->addComponent<platform::Animator>();
        gift->addComponent<platform::Button>();
        // Gift and flash are hidden in the template, so a new panel shows neither. Tests read an
        // active GiftObj as the sign that the task is complete.
        gift->setActive(false);
        ui->GiftObj = gift;
        platform::SceneObject* flash = world().createObjectIn(&world().templates(), "Flash", holder);
        flash->setActive(false);
        ui->flashObj = flash;

        // Kept among the templates like the cash icon, because tests count the live stars with
        // findAll.
        starTemplate = world().createObjectIn(&world().templates(), "Star");
        starTemplate->addComponent<game::Star>();

        spawnPos = make("Tasks", canvas);
        starSpawn = make("StarSpawn", canvas);
        starSpawn->setPosition({540, 1200, 0});
        rewardObject = make("TaskReward", canvas);
        reward = rewardObject->addComponent<game::TaskReward>();
        reward->CashRewardObj = make("Cash", rewardObject);
        reward->CashText = make("Amount", reward->CashRewardObj.get())->addComponent<platform::Text>();
        platform::SceneObject* bundle = make("Icon", reward->CashRewardObj.get());
        bundle->setPosition({540, 960, 0});
        reward->CashIcon = bundle;
        // Hidden until a reward is offered; tests take this object becoming active as the offer.
        rewardObject->setActive(false);

        giftRow = make("Gifts", canvas);
        // The order of these two calls sets the sibling indexes and so the save keys: cups is 0
        // and uses GiftTask0Amount, sales is 1 and uses GiftTask1Amount. Another gift placed
        // before them would shift the keys that the tests name.
        cupsGift = addGift("CarryCups", game::TaskType::CarryCups, 30, 300);
        sellGift = addGift("SellCups", game::TaskType::Sell, 25, 400);
    }
    void TearDown() override {
        // Cleared here as well, for later tests whose fixture does not reset the store.
        platform::PrefStore::instance().reset();
        GameFixture::TearDown();
    }

    // Appends a gift to the end of the row, so its index is the number of gifts already there. It
    // is not stepped here: the caller can still change its fields or the store before the gift
    // starts on the next frame.
    game::Challenge_Gift* addGift(const std::string& name, game::TaskType type, float target,
                                  int cashReward) {
        platform::SceneObject* object = make(name, giftRow);
        auto* gift = object->addComponent<game::Challenge_Gift>();
        gift->_Task.Type = type;
        gift->_Task._MaxAmount = target;
        gift->_Task.CashAmount = cashReward;
        gift->HeaderText = make("Header", object)->addComponent<platform::Text>();
        gift->TaskText = make("Progress", object)->addComponent<platform::Text>();
        return gift;
    }

    // Makes a plain value. A task's index, and with it its save key, comes from its place in the
    // list given to start().
    static game::TheTask Task(game::TaskType type, float target, int cashReward = 500) {
        game::TheTask task;
        task.Type = type;
        task._MaxAmount = target;
        task.CashAmount = cashReward;
        return task;
    }

    // The manager with its list; it starts on the next frame. An earlier one is destroyed first.
    game::TasksMan* start(std::vector<game::TheTask> tasks) {
        // The panels are reached through the manager's Pool, so they are destroyed before it. Pool
        // entries may be empty and are skipped.
        if (man) {
            for (const platform::ObjectRef& panel : man->Pool)
                if (panel) world().destroy(panel.get());
            world().destroy(&man->object());
        }
        man = make("TasksMan")->addComponent<game::TasksMan>();
        // The game object has to point at the new manager before the step below, as the one it
        // held may just have been destroyed.
        gm->tasksMan = man;
        man->_ChallengeUIPref = panelTemplate;
        man->SpawnPos = spawnPos;
        man->StarSpawnPos = starSpawn;
        man->StarPref = starTemplate;
        man->_TaskReward = reward;
        // Both gifts must still exist here, so a test that has destroyed one has to set its field
        // again before another start().
        man->ChallengeGifts = {cupsGift, sellGift};
        man->Tasks = std::move(tasks);
        // All fields above are set before this step, because the manager reads them as it starts.
        // Afterwards the first panel can be checked.
        step();
        return man;
    }

    // Marks the guided tutorial as part of the game, running while its object is shown.
    platform::SceneObject* addTutorial() {
        platform::SceneObject* object = make("Tutorial");
        // The handle of a TutorialStandIn is wrapped as a reference to PoiMan. Code that follows
        // it here can count on what every component has, such as its object, but not on PoiMan's
        // own fields. Call this before start(), which decides whether the list has to wait.
        gm->poiMan =
            platform::Ref<game::PoiMan>::fromHandle(object->addComponent<TutorialStandIn>()->handle());
        return object;
    }

    // A finished panel that is still sliding out is included, so there can be more than one. Needs
    // start() to have run, as it reads the manager's Pool.
    std::vector<game::TaskUi*> shownPanels() const {
        std::vector<game::TaskUi*> out;
        for (const platform::ObjectRef& panel : man->Pool)
            if (panel && panel->activeSelf()) out.push_back(panel->getComponent<game::TaskUi>());
        return out;
    }

    // Steps until no cash icon is left in flight; false if some still fly after `limit` frames.
    bool landAll(int limit = 600) {
        // Looks before each step, so it returns at once when nothing flies. The check after the
        // loop covers the last step: a limit of 600 gives 600 steps and 601 looks.
        for (int i = 0; i < limit; ++i) {
            if (world().findAll<game::CashUi>().empty()) return true;
            step();
        }
        return world().findAll<game::CashUi>().empty();
    }

    // Returns a copy, so a list taken earlier does not grow with later events. It is empty when
    // the analytics service is not the fake one.
    static std::vector<platform::FakeAnalytics::Event> events() {
        auto* fake = dynamic_cast<platform::FakeAnalytics*>(&platform::Services::analytics());
        return fake ? fake->events : std::vector<platform::FakeAnalytics::Event>{};
    }

    static int Coins() { return platform::Prefs::getInt("TotalCoins"); }

    // Playing the Notification sound.
    bool notifying() const {
        // Both halves are needed: a source may hold this clip without playing, or be playing
        // another one.
        return sound->isPlaying() && sound->clip == platform::AudioClip::named("Notification");
    }

    // These point at objects that belong to the world, so a pointer is dead once its object is
    // destroyed. SetUp fills them all except man, which stays null until start().
    game::CashMan* cash = nullptr;
    platform::AudioSource* sound = nullptr;
    game::TasksMan* man = nullptr;
    game::TaskReward* reward = nullptr;
    game::Challenge_Gift* cupsGift = nullptr;
    game::Challenge_Gift* sellGift = nullptr;
    platform::SceneObject* canvas = nullptr;
    platform::SceneObject* panelTemplate = nullptr;
    platform::SceneObject* starTemplate = nullptr;
    platform::SceneObject* spawnPos = nullptr;
    platform::SceneObject* starSpawn = nullptr;
    platform::SceneObject* rewardObject = nullptr;
    platform::SceneObject* giftRow = nullptr;
};

}  // namespace testing_support
