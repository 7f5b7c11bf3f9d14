/*
 * Keeps the state of one customer's visit: waiting, receiving a cup, sipping, paying and standing
 * up. It has no tick of its own; QueLine adds waiting time for the head of the line and sitting
 * time for those on seats, and this class decides when a limit is reached. It then asks the
 * QueLine among its parents to seat it or send it out, which changes that line's lists during the
 * call. ResetVisit has to run before a customer is used again.
 */
#include "customers/TheNpc.h"

#include "customers/Chair.h"
#include "customers/DiningTable.h"
#include "customers/QueLine.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "player/IKControl.h"
#include "player/TheItem.h"
#include "stations/CashStack.h"
#include "stations/Fluid.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/SlotOwner.h"
#include "stations/Tank.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(TheNpc)

void TheNpc::declare(platform::TypeBuilder<TheNpc>& t) {
    t.field("type", &TheNpc::type);
    t.field("CurrentPos", &TheNpc::CurrentPos);
    t.field("Hands", &TheNpc::Hands);
    t.field("Anim", &TheNpc::Anim);
    t.field("TheEmotion", &TheNpc::TheEmotion);
    t.field("Characters", &TheNpc::Characters);
    t.field("waittimestamp", &TheNpc::waittimestamp);
    t.field("SitTimestamp", &TheNpc::SitTimestamp);
    t.field("TheCup", &TheNpc::TheCup);
    t.field("ReachedDoor", &TheNpc::ReachedDoor);
    t.field("OnCounter", &TheNpc::OnCounter);
    t.field("finished", &TheNpc::finished);
    t.field("finishedsit", &TheNpc::finishedsit);
    t.field("DrinkTimstamp", &TheNpc::DrinkTimstamp);
    t.op("StopWaitTime", &TheNpc::StopWaitTime);
    t.op("FinishSit", &TheNpc::FinishSit);
}

namespace {

constexpr float kGiveUpAfter = 15;  // seconds at the head without a cup
constexpr float kSitWithoutCup = 5;
constexpr float kSipEvery = 0.3f;
constexpr float kSip = 0.01f;
constexpr float kTopUpStep = 0.1f;

// The kind of the drink's top layer; None when it shows none.
JuiceColor TopKind(const Tank& drink) {
    if (drink.Fluids.empty() || !drink.Fluids.back()) return JuiceColor::None;
    const Fluid* layer = drink.Fluids.back()->getComponent<Fluid>();
    return layer ? layer->Juicecolor : JuiceColor::None;
}

}  // namespace

void TheNpc::prepare() {
    // The hands hold the one cup of a visit.
    if (platform::SceneObject* hands = Hands.get()) hands->reserveChildren(hands->childCount() + 1);
}

void TheNpc::onStart() {
    prepare();  // a customer from the pool's stock had it done there
    if (Characters.empty()) return;
    // Indexing with the result relies on range leaving out its upper bound: four looks give 0 to
    // 3. Anim is then taken from the chosen look, so poses go to the visible character; with no
    // looks listed it stays as it was set.
    const int chosen = platform::Random::instance().range(0, static_cast<int>(Characters.size()));
    for (int i = 0; i < static_cast<int>(Characters.size()); ++i)
        if (platform::SceneObject* look = Characters[i].get()) look->setActive(i == chosen);
    if (platform::SceneObject* look = Characters[chosen].get())
        Anim = look->getComponentInChildren<platform::Animator>();
}

QueLine* TheNpc::Queue() const {
    return getComponentInParent<QueLine>();
}

void TheNpc::SetHandsPose(bool on) {
    platform::Animator* anim = Anim.get();
    if (IKControl* ik = anim ? anim->getComponent<IKControl>() : nullptr) ik->setEnabled(on);
}

void TheNpc::AddWaitTime() {
    waittimestamp += platform::Time::deltaTime();
    // Leaves on the first frame past 15 seconds. StopWaitTime puts the count back to 0, which
    // grants another full 15. `finished` keeps a customer that has bought or given up from leaving
    // a second time.
    if (waittimestamp <= kGiveUpAfter || finished) return;
    const int r = platform::Random::instance().range(0, 3);
    Exit(r == 1 ? Emotion::TheEmotion::Sad : r == 2 ? Emotion::TheEmotion::Cry : Emotion::TheEmotion::Angry);
}

void TheNpc::StopWaitTime() {
    waittimestamp = 0;
}

void TheNpc::Exit(Emotion::TheEmotion emotion) {
    finished = true;
    // A zoo visitor's queue is its own kind; without one it stays where it is.
    if (type == npctype::icecream)
        if (QueLine* queue = Queue()) queue->NpcFinished(&object(), emotion);
}

void TheNpc::Finished(platform::SceneObject* Cup) {
    finished = true;
    // The cup is in hand before a seat is sought, so that the customer sets off carrying it. If no
    // seat is free it walks out with the cup and shows the Seat icon.
    AddCup(Cup);
    QueLine* queue = Queue();
    if (!queue) return;
    if (!queue->GetSeat(&object(), Emotion::TheEmotion::Drool))
        queue->NpcFinished(&object(), Emotion::TheEmotion::Seat);
}

void TheNpc::BuyTicket() {
    finished = true;
}

void TheNpc::AddCup(platform::SceneObject* Cup) {
    if (!Cup) return;
    // Parented first, because the position and angles that follow are relative to the hands.
    Cup->setParent(Hands.get());
    Cup->setLocalPosition({0, 0, 0});
    Cup->setLocalEulerAngles({90, 0, 0});
    SetHandsPose(true);
    TheCup = Cup->ref();
    Tank* drink = Cup->getComponent<Tank>();
    TheItem* item = Cup->getComponent<TheItem>();
    // Fills the drink in steps of 0.1: with 0.75 of a capacity of 1, three steps that are taken in
    // full reach the top. The check for growth ends the loop when nothing more goes in, as it
    // would otherwise run forever.
    while (drink && drink->Amount < drink->Capacity) {
        const float before = drink->Amount;
        drink->AddTankAmount(kTopUpStep, JuiceColor::WaterMellon);
        if (item) item->SetStep(Step::Straw);
        if (!(drink->Amount > before)) break;  // a drink fixed to another kind takes no more
    }
}

void TheNpc::AddSitTime() {
    SitTimestamp += platform::Time::deltaTime();
    platform::SceneObject* cup = TheCup.get();
    Tank* drink = cup ? cup->getComponent<Tank>() : nullptr;
    // With a drink, the customer stays until it is empty, however long that takes; the five second
    // limit applies to one sitting without a cup.
    const bool standUp =
        (!cup && SitTimestamp > kSitWithoutCup && !finishedsit) || (drink && drink->Amount <= 0);
    if (standUp) {
        const SlotOwner* owner = getComponent<SlotOwner>();
        Slot* seat = owner ? owner->TargetSlot.get() : nullptr;
        DiningTable* table = seat ? seat->getComponentInParent<DiningTable>() : nullptr;
        if (table) PayAt(*table);
        finishedsit = true;
        FinishSit();
        if (table) table->PlayEnjoySound();
    }
    // Fetched again because FinishSit lets go of the cup; the earlier pointer would still sip from
    // the one left on the seat.
    cup = TheCup.get();
    drink = cup ? cup->getComponent<Tank>() : nullptr;
    if (drink && DrinkTimstamp < platform::Time::time()) {
        // A sip of 0.01 every 0.3 seconds means that an amount of 0.5 lasts about 50 sips, or some
        // 15 seconds.
        DrinkTimstamp = platform::Time::time() + kSipEvery;
        drink->AddTankAmount(-kSip, TopKind(*drink));
    }
}

void TheNpc::PayAt(DiningTable& table) {
    CashStack* pile = table.cashstack.get();
    SlotManager* grid = pile ? pile->slotman.get() : nullptr;
    // Also null when the table has no pile or the pile no grid, so those cases end in the
    // notification too. Past this check, grid is known to be set.
    Slot* room = grid ? grid->CheckAvaiableSlots(&pile->object()) : nullptr;
    if (!room) {
        // A full pile takes nothing for this visit; the table asks for it to be collected.
        table.ShowCollectNotification();
        return;
    }
    pile->AddCash(room);
    // Up to three more, four in all. A free slot is asked for before each one, as the previous
    // cash may have taken the last.
    for (int i = 0; i < 3; ++i)
        if (Slot* more = grid->CheckAvaiableSlots(&pile->object())) pile->AddCash(more);
}

void TheNpc::AddZooTime() {
    SitTimestamp += platform::Time::deltaTime();
    if (SitTimestamp <= kSitWithoutCup || finishedsit) return;
    finishedsit = true;
    FinishSit();
}

void TheNpc::FinishSit() {
    // Clears the finishedsit that AddSitTime or AddZooTime set just before calling. ReachedDoor is
    // cleared as well, so that the way out leads by the door first.
    SitTimestamp = 0;
    finishedsit = false;
    ReachedDoor = false;
    if (platform::Animator* anim = Anim.get()) anim->Play("Move");
    SlotOwner* owner = getComponent<SlotOwner>();
    Slot* seat = owner ? owner->TargetSlot.get() : nullptr;
    if (seat)
        if (Chair* chair = seat->getComponent<Chair>()) chair->Used();
    if (type == npctype::zoo) {
        SetHandsPose(false);
        if (seat) seat->TheOwner.reset();
    } else {
        // Releases the seat if the customer owns it. The cup claims it a few lines below within
        // the same call, so no search for a seat finds it empty in between; without a cup it stays
        // free.
        if (QueLine* queue = Queue()) queue->NpcFinished(&object(), Emotion::TheEmotion::Happy);
        SetHandsPose(false);
        if (platform::SceneObject* cup = TheCup.get()) {
            if (seat) {
                // The used cup stays on the seat, which is taken until the player collects it.
                cup->setParent(&seat->object());
                seat->TheOwner = cup->ref();
                if (SlotOwner* cupOwner = cup->getComponent<SlotOwner>()) cupOwner->TargetSlot = seat;
            }
            if (TheItem* item = cup->getComponent<TheItem>()) item->SetStep(Step::Used);
        }
        // Without this, the next ResetVisit would switch off the cup still standing on the seat.
        TheCup.reset();
    }
    if (seat)
        if (SlotManager* grid = seat->getComponentInParent<SlotManager>()) grid->_Refresh();
}

void TheNpc::ResetVisit() {
    finished = false;
    OnCounter = false;
    ReachedDoor = false;
    finishedsit = false;
    waittimestamp = 0;
    SitTimestamp = 0;
    DrinkTimstamp = 0;
    SetHandsPose(false);
    // A cup is still held here if its customer walked out without having sat down; it is put away
    // with the old visit.
    if (platform::SceneObject* cup = TheCup.get()) cup->setActive(false);
    TheCup.reset();
}

}  // namespace game
