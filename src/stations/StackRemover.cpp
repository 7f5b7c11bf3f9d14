/*
 * Holds a receiver's entries in Stacks, where the index alone decides an entry's height. Callers
 * ask IsFull first, since AddStack itself checks no limit; AddStack then puts the item at one end
 * of the list, or into the top pack, and parents, lines up and saves. Removal changes the list and
 * saves, but leaves the object itself to the caller. At start a receiver without packs reads its
 * saved count and sends fresh copies of ObjPref through the same AddStack.
 */
#include "stations/StackRemover.h"

#include "core/GameManager.h"
#include "core/Timer.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationUi.h"
#include "stations/Cup.h"
#include "stations/Dustbin.h"
#include "stations/FillCups.h"
#include "stations/ItemManager.h"
#include "stations/PoolManager.h"
#include "stations/SlotManager.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(StackRemover)

void StackRemover::declare(platform::TypeBuilder<StackRemover>& t) {
    t.field("TheType", &StackRemover::TheType);
    t.field("Stacks", &StackRemover::Stacks);
    t.field("TheTimer", &StackRemover::TheTimer);
    t.field("TargetStep", &StackRemover::TargetStep);
    t.field("MaxSize", &StackRemover::MaxSize);
    t.field("UseMax", &StackRemover::UseMax);
    t.field("CanShowStuck", &StackRemover::CanShowStuck);
    t.field("StackPos", &StackRemover::StackPos);
    t.field("Notification", &StackRemover::Notification);
    t.field("SuccessaddAction", &StackRemover::SuccessaddAction);
    t.field("addAction", &StackRemover::addAction);
    t.field("ObjPref", &StackRemover::ObjPref);
    t.field("prefname", &StackRemover::prefname);
    t.field("CanLerp", &StackRemover::CanLerp);
    t.field("AddedTimestamp", &StackRemover::AddedTimestamp);
    t.field("PackHolderPref", &StackRemover::PackHolderPref);
    t.field("fulltimestamp", &StackRemover::fulltimestamp);
    t.field("ReverseAdd", &StackRemover::ReverseAdd);
    t.op("AddStack", &StackRemover::AddStack);
    t.op("AddFullTimestamp", &StackRemover::AddFullTimestamp);
    t.op("RemoveLastStack", &StackRemover::RemoveLastStack);
    t.op("RemoveSpecificStack", &StackRemover::RemoveSpecificStack);
    t.op("Refresh", &StackRemover::Refresh);
    t.op("Save", &StackRemover::Save);
    t.op("SpawnSaved", &StackRemover::SpawnSaved);
}

namespace {

SlotManager* PackGrid(const platform::ObjectRef& pack) {
    const ItemManager* items = pack ? pack->getComponent<ItemManager>() : nullptr;
    return items ? items->slotman.get() : nullptr;
}

}  // namespace

// Room for a full column in the list and under the stack point, so that filling up to the most it
// takes allocates nothing in play; again after an upgrade raised the most.
void StackRemover::ReserveColumn() {
    // reservedFor_ makes repeated calls cheap: AddStack calls this for each item, yet work is done
    // only when MaxSize has grown, say from 5 to 8.
    if (!UseMax || MaxSize <= reservedFor_) return;
    const size_t more = static_cast<size_t>(MaxSize - reservedFor_);
    reservedFor_ = MaxSize;
    Stacks.reserve(static_cast<size_t>(MaxSize));
    platform::SceneObject* column = StackPos ? StackPos.get() : &object();
    column->reserveChildren(column->childCount() + more);
}

void StackRemover::onStart() {
    ReserveColumn();
    // Items handed on or switched off stay under the column (or, thrown away, under the dustbin).
    GameManager* gm = GameManager::instance.get();
    if (const PoolManager* pools = gm ? gm->poolman.get() : nullptr) {
        platform::SceneObject* column = StackPos ? StackPos.get() : &object();
        pools->KeepRoomForItems(*column);
        if (column != &object()) pools->KeepRoomForItems(object());
    }
    if (!prefname.empty()) platform::Prefs::reserve(prefname);
    // What a counter or a loader held comes back after a restart.
    if (!PackHolderPref && ObjPref) SpawnSaved();
}

bool StackRemover::IsFull() {
    if (!UseMax) return false;
    const float now = platform::Time::time();
    if (static_cast<int>(Stacks.size()) < MaxSize && fulltimestamp <= now) return false;
    // In pack mode the limit counts packs, so the top one still has to be looked at: with MaxSize
    // 5 and five packs, a free place in the fifth means there is room.
    if (PackHolderPref && !Stacks.empty())
        if (SlotManager* grid = PackGrid(Stacks.back()); grid && grid->CheckAvaiableSlots(&object()))
            return false;
    if (CanShowStuck) {
        platform::SceneObject* shown = Notification.get();
        NotificationUi* ui = shown && !shown->isDestroyed() ? shown->getComponent<NotificationUi>() : nullptr;
        if (ui) {
            // Asking again prolongs the notification already shown instead of putting up a second
            // one.
            ui->KeepAlive(0.1f);
        } else {
            GameManager* gm = GameManager::instance.get();
            NotificationMan* notifications = gm ? gm->notificationMan.get() : nullptr;
            if (notifications) Notification = notifications->CreateNotification("STUCK", &object());
        }
    }
    return true;
}

// The pack joins Stacks here, before it holds anything, so AddStack must not add it again. It is
// switched on here because a reused pack comes from the pool inactive.
platform::SceneObject* StackRemover::NewPack() {
    GameManager* gm = GameManager::instance.get();
    PoolManager* pools = gm ? gm->poolman.get() : nullptr;
    platform::SceneObject* pack = pools ? pools->GetCarCrate(&object()) : nullptr;
    if (!pack) return nullptr;
    pack->setPosition(object().position());
    pack->setActive(true);
    Stacks.push_back(pack->ref());
    return pack;
}

void StackRemover::AddStack(platform::SceneObject* Which) {
    if (!Which) return;
    AddedTimestamp = platform::Time::time();
    if (FillCups* loader = getComponent<FillCups>()) loader->PauseMove();
    platform::SceneObject* placed = Which;
    ReserveColumn();
    if (PackHolderPref) {
        platform::SceneObject* pack = Stacks.empty() ? nullptr : Stacks.back().get();
        if (!pack) pack = NewPack();
        // Asking and storing are one step: when AddItem succeeds the item is already in the pack,
        // so this must not be called again for the same item.
        auto takes = [Which](platform::SceneObject* p) {
            ItemManager* items = p ? p->getComponent<ItemManager>() : nullptr;
            return items && items->AddItem(Which);
        };
        // A pack without places ends the search: the next one from the same template would not do better.
        while (pack && !takes(pack)) {
            pack = NewPack();
            SlotManager* grid = PackGrid(pack ? pack->ref() : platform::ObjectRef());
            if (!grid || grid->GetTotalSlots() == 0) pack = nullptr;
        }
        if (!pack) return;
        // In pack mode the steps below work on the pack, since the item already has its place
        // inside it.
        placed = pack;
    } else if (ReverseAdd && !Stacks.empty()) {
        // Inserting at the front raises every other entry by one index, 0.5 higher. The delayed
        // call by name lines the column up a second time, after the Refresh below.
        Stacks.insert(Stacks.begin(), Which->ref());
        invokeLater("Refresh", 0.5f);
    } else {
        Stacks.push_back(Which->ref());
    }
    if (!StackPos) StackPos = object().ref();
    // The parent is set before Refresh: with CanLerp off, Refresh sets local positions, which
    // count from the new parent.
    placed->setParent(StackPos.get());
    // Items lie tilted by 90 degrees about x in every holder.
    placed->setEulerAngles({90, 0, 0});
    Refresh();
    Save();
    if (getComponent<Dustbin>()) placed->setParent(&object());
}

// Works only with UseMax on, as IsFull answers before it reads this time. A later call replaces
// the earlier deadline, even with a sooner one.
void StackRemover::AddFullTimestamp(float TheT) {
    fulltimestamp = platform::Time::time() + TheT;
}

// The entries below keep their index and so their height, which is why no Refresh is needed.
void StackRemover::RemoveLastStack() {
    if (Stacks.empty()) return;
    Stacks.pop_back();
    Save();
}

// Entries above the gap move down: taking index 1 of four brings those at 1.0 and 1.5 to 0.5 and
// 1.0.
void StackRemover::RemoveSpecificStack(platform::SceneObject* Which) {
    auto found = std::find_if(Stacks.begin(), Stacks.end(),
                              [Which](const platform::ObjectRef& entry) { return entry.get() == Which; });
    if (found != Stacks.end()) Stacks.erase(found);
    Refresh();
    Save();
}

void StackRemover::Refresh() {
    for (size_t i = 0; i < Stacks.size(); ++i) {
        platform::SceneObject* entry = Stacks[i].get();
        // A missing entry still takes up its height, since that follows the index: entry 3 stands
        // at 1.5 whether or not entry 2 is there.
        if (!entry) continue;
        const platform::Vec3 place{0, 0.5f * static_cast<float>(i), 0};
        TheItem* item = entry->getComponent<TheItem>();
        if (CanLerp) {
            // The flight goal is reckoned from the receiver, while placing at once is relative to
            // the entry's parent.
            if (item) item->MoveToPos(object().transformPoint(place));
        } else {
            if (item) item->StackMoving = false;
            entry->setLocalPosition(place);
        }
    }
}

void StackRemover::Save() {
    // Receivers without a key remember nothing: one shared empty key would hand one receiver's count
    // to another at the next start.
    if (prefname.empty()) return;
    platform::Prefs::setInt(prefname, static_cast<int>(Stacks.size()));
}

void StackRemover::SpawnSaved() {
    const platform::SceneObject* pref = ObjPref.get();
    if (!pref || prefname.empty()) return;
    // Read once before the loop, because each AddStack below saves the running count: with 3
    // saved, the key goes through 1 and 2 back to 3. The cap holds even when UseMax is off.
    const int saved = std::min(platform::Prefs::getInt(prefname), MaxSize);
    for (int i = 0; i < saved; ++i) {
        platform::SceneObject* copy = platform::World::instance().copy(*pref, &object());
        AddStack(copy);
        TheItem* item = copy->getComponent<TheItem>();
        if (!item || !copy->getComponent<Cup>()) continue;
        if (TargetStep == Step::Used) {
            item->SetStep(Step::Used);
        } else if (TargetStep == Step::Straw || TargetStep == Step::Fill) {
            item->SetStep(TargetStep);
            copy->getComponent<Cup>()->Fill();
        }
    }
}

}  // namespace game
