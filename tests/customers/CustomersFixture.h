#pragma once

// A counter with its shelf, sale gauge, pile by the till and a one-place line, a buyer standing at
// it, and dining tables whose seats carry chairs with their three poses.

#include "stations/StationFixture.h"

#include "core/Timer.h"
#include "customers/Chair.h"
#include "customers/Counter.h"
#include "customers/DiningTable.h"
#include "customers/Emotion.h"
#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "platform/audio/AudioSource.h"
#include "stations/CashStack.h"
#include "stations/StackRemover.h"
#include "stations/TheCash.h"

namespace testing_support {

class CustomersFixture : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        platform::SceneObject* bundle = Template("CashBundle");
        bundle->addComponent<game::TheCash>();
        bundle->addComponent<game::SlotOwner>();
        pools->CashPref = bundle;
    }

    // A sound that rings for a while once played.
    static platform::AudioSource* Sound(platform::SceneObject* on, const char* clip) {
        auto* source = on->addComponent<platform::AudioSource>();
        source->setClip(platform::AudioClip::named(clip));
        return source;
    }

    // A pile of `places` places beside a till.
    game::CashStack* Pile(platform::SceneObject* parent, int places) {
        platform::SceneObject* holder = make("Pile", parent);
        holder->setPosition({3, 0, 0});
        auto* pile = holder->addComponent<game::CashStack>();
        pile->slotman = Grid(holder, places);
        pile->SpawnPos = make("Till", parent);
        return pile;
    }

    // A table of `seats` seats, each with a chair model and its poses 1, 2 and 3 units up.
    game::DiningTable* Table(int seats, int pilePlaces = 8) {
        platform::SceneObject* table = make("Table");
        table->setPosition({-5, 0, 0});
        auto* dining = table->addComponent<game::DiningTable>();
        platform::SceneObject* seatsHolder = make("Seats", table);
        dining->Seats = Grid(seatsHolder, seats);
        for (const platform::Ref<game::Slot>& seat : dining->Seats->Slots) {
            auto* chair = seat->object().addComponent<game::Chair>();
            platform::SceneObject& at = seat->object();
            chair->Chairobj = make("Model", &at);
            chair->NotUsedTrans = Pose(&at, 1);
            chair->UsingTrans = Pose(&at, 2);
            chair->UsedTrans = Pose(&at, 3);
            chair->CupPos = Pose(&at, 0.5f);
        }
        dining->cashstack = Pile(table, pilePlaces);
        return dining;
    }
    platform::SceneObject* Pose(platform::SceneObject* seat, float up) {
        platform::SceneObject* pose = make("Pose", seat);
        pose->setLocalPosition({0, up, 0});
        pose->setLocalEulerAngles({0, 30 * up, 0});
        return pose;
    }
    // How high a chair's model stands over its seat: 1 free, 2 in use, 3 used.
    static float ChairPose(const game::Slot& seat) {
        const game::Chair* chair = seat.getComponent<game::Chair>();
        return chair->Chairobj->position().y - seat.object().position().y;
    }

    // The counter, its shelf of `cups` finished cups, a pile of `places` and a line with one place.
    void BuildCounter(int cups, int places) {
        sales = 0;
        platform::SceneObject* root = make("Counter");
        counter = root->addComponent<game::Counter>();
        shelf = make("Shelf", root)->addComponent<game::StackRemover>();
        shelf->CanLerp = false;
        counter->stacks = shelf;
        gauge = make("Gauge", root)->addComponent<game::Timer>();
        gauge->AutoReset = false;
        counter->TheTimer = gauge;
        counter->cashstack = Pile(root, places);
        counter->SellSound = Sound(root, "Buy");
        platform::SceneObject* lineObj = make("Line");
        line = lineObj->addComponent<game::QueLine>();
        line->slotman = Grid(make("Places", lineObj), 1);
        line->TheCounter = counter;
        counter->queline = line;
        counter->SellSlot = line->slotman->Slots[0];
        cupPref = CupTemplate();
        for (int i = 0; i < cups; ++i)
            shelf->AddStack(world().copy(*cupPref, nullptr));
        counter->TheSellAction.addListener([this] { ++sales; });
    }

    // A customer standing on the place at the counter, with its Seat icon.
    game::TheNpc* Buyer() {
        platform::SceneObject* body = make("Customer");
        auto* npc = body->addComponent<game::TheNpc>();
        npc->Hands = make("Hands", body);
        npc->TheEmotion = body->addComponent<game::Emotion>();
        seatIcon = make("SeatIcon", body);
        seatIcon->setActive(false);
        npc->TheEmotion->TheData.push_back({game::Emotion::TheEmotion::Seat, seatIcon->ref()});
        body->addComponent<game::SlotOwner>()->TargetSlot = counter->SellSlot;
        counter->SellSlot->TheOwner = body;
        npc->OnCounter = true;
        return npc;
    }

    // One frame of the line calling on the counter, with somebody standing at it when `selling`.
    void Frame(bool selling = true, bool person = true) {
        if (selling) counter->ActivateSelling(person);
        if (counter->SellSlot->TheOwner) counter->Buy();
        step();
    }
    void Frames(int n, bool selling = true, bool person = true) {
        for (int i = 0; i < n; ++i)
            Frame(selling, person);
    }

    int Bundles(const game::CashStack* pile) const { return pile->slotman->GetAssignedSlots(); }

    game::Counter* counter = nullptr;
    game::StackRemover* shelf = nullptr;
    game::Timer* gauge = nullptr;
    game::QueLine* line = nullptr;
    platform::SceneObject* cupPref = nullptr;
    platform::SceneObject* seatIcon = nullptr;
    int sales = 0;
};

}  // namespace testing_support
