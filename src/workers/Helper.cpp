/*
 * Runs a carrier as a small state machine driven by tick: with no Target it chooses a grid, far
 * from the target it walks, and close to it it stands and works. Target and SlotTarget together
 * hold the state: when they name the same object the carrier is on its pick-up leg, otherwise on
 * its drop-off leg. Stand calls Take or Give and, once WaitTime passes the round length, decides
 * where to go next; a new trip sets MoveToDoor again.
 */
#include "workers/Helper.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "core/Timer.h"
#include "customers/Door.h"
#include "customers/TheNpc.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/time/Clock.h"
#include "player/IKControl.h"
#include "player/PlayerMarkers.h"
#include "player/Stack.h"
#include "player/TheItem.h"
#include "stations/CashStack.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/StackRemover.h"
#include "stations/TheCash.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeStat.h"

namespace game {

ORBIT_REGISTER(Helper)

void Helper::declare(platform::TypeBuilder<Helper>& t) {
    t.field("stackremover", &Helper::stackremover);
    t.field("SlotTarget", &Helper::SlotTarget);
    t.field("SlotTargets", &Helper::SlotTargets);
    t.field("Target", &Helper::Target);
    t.field("WaitTime", &Helper::WaitTime);
    t.field("MoveSeed", &Helper::MoveSeed);
    t.field("CollectTimestamp", &Helper::CollectTimestamp);
    t.field("TheStack", &Helper::TheStack);
    t.field("ReleaseTimestamp", &Helper::ReleaseTimestamp);
    t.field("Anim", &Helper::Anim);
    t.field("StartMoveSeed", &Helper::StartMoveSeed);
    t.field("StartCapacitySize", &Helper::StartCapacitySize);
    t.field("Thedoor", &Helper::Thedoor);
    t.field("MoveToDoor", &Helper::MoveToDoor);
    t.field("UseHandcart", &Helper::UseHandcart);
    t.op("Refreshtats", &Helper::Refreshtats);
}

namespace {

constexpr float kRound = 3;  // seconds stood at either end before deciding

// Null when there is no live upgrade group; callers then count its levels as 0.
const UpgradeStat* Workers() {
    return LiveUpgradeGroup(&UpgradeHud::Workerupgrade);
}

// Whether the carrier may take `owner` off a grid: an item that is not in the air, or anything else
// that is not a customer and not a bundle still hopping into its pile.
bool Takeable(const platform::SceneObject& owner) {
    if (!owner.activeInHierarchy()) return false;
    // For an item its own flag decides alone; the cash and customer tests below are not reached.
    if (const TheItem* item = owner.getComponent<TheItem>()) return !item->IsMoving;
    if (const TheCash* cash = owner.getComponent<TheCash>(); cash && cash->Moving) return false;
    return !owner.getComponentInParent<TheNpc>();
}

}  // namespace

// Computed from the Start values rather than added to the current ones, so repeated calls do not
// pile up: a start size of 3 with capacity level 2 gives 5 however often it runs.
void Helper::Refreshtats() {
    const UpgradeStat* workers = Workers();
    if (Stack* stack = TheStack.get()) stack->MaxSize = StartCapacitySize + (workers ? workers->Capacity : 0);
    MoveSeed = StartMoveSeed + static_cast<float>(workers ? workers->Speed : 0);
}

void Helper::onStart() {
    // Room for every grid it serves, so that its first choice among many stocked ones allocates nothing.
    stocked_.reserve(SlotTargets.size());
    Refreshtats();
}

void Helper::tick() {
    Hands();
    if (!Target) {
        Choose();
        return;
    }
    const platform::Vec3 goal = GoalOf(*Target);
    // Closer than 1 unit counts as arrived. This is tested before the door, so a goal already that
    // near is served without passing through it.
    if (platform::math::Distance(object().position(), goal) >= 1) {
        Walk(goal);
        return;
    }
    Stand();
}

void Helper::Hands() {
    IKControl* ik = Anim ? Anim->object().getComponent<IKControl>() : nullptr;
    if (!ik) return;
    Stack* stack = TheStack.get();
    // Without a load or a handcart both hand targets are cleared, so grips from an earlier load do
    // not linger.
    const IkTargets* grips = stack && (UseHandcart || !stack->Stacks.empty())
                                 ? stack->object().getComponent<IkTargets>()
                                 : nullptr;
    ik->RH = grips ? grips->RH : platform::ObjectRef();
    ik->LH = grips ? grips->LH : platform::ObjectRef();
}

void Helper::Choose() {
    MoveToDoor = true;
    // Choosing can take two ticks: the first picks SlotTarget, the next finds it set here and
    // makes it the Target.
    if (SlotManager* grid = SlotTarget.get()) {
        Target = grid->object().ref();
        Face(grid->object().position());
        return;
    }
    // Only grids with something on them are worth the walk; with none, the first one in the list.
    std::vector<SlotManager*>& stocked = stocked_;
    for (const platform::Ref<SlotManager>& grid : SlotTargets)
        if (grid && grid->object().activeInHierarchy() && grid->GetAssignedSlots() > 0)
            stocked.push_back(grid.get());
    if (!stocked.empty())
        SlotTarget = stocked[static_cast<size_t>(
            platform::Random::instance().range(0, static_cast<int>(stocked.size())))];
    else if (!SlotTargets.empty())
        SlotTarget = SlotTargets.front();
    // A carrier with no grids at all stands where it is.
    stocked.clear();
}

void Helper::Walk(platform::Vec3 goal) {
    platform::SceneObject& self = object();
    const float step = MoveSeed * platform::Time::deltaTime();
    if (Door* door = Thedoor.get(); door && MoveToDoor) {
        const platform::Vec3 through = door->object().position();
        self.setPosition(platform::math::MoveTowards(self.position(), through, step));
        // Reaching the door clears the flag, so the rest of the trip heads straight for the goal.
        if (platform::math::Distance(self.position(), through) < 0.1f) {
            MoveToDoor = false;
            door->OpenDoor(self.position());
        } else {
            Face(through);
        }
    } else {
        Face(goal);
        self.setPosition(platform::math::MoveTowards(self.position(), goal, step));
    }
    // The walk animation follows the speed level: level 0 gives 0.5, level 5 gives 2.5.
    const UpgradeStat* workers = Workers();
    if (platform::Animator* anim = Anim.get())
        anim->setFloat("V", static_cast<float>(workers ? workers->Speed : 0) / 2.5f + 0.5f);
}

void Helper::Stand() {
    if (platform::Animator* anim = Anim.get()) anim->setFloat("V", 0);
    WaitTime += platform::Time::deltaTime();
    if (WaitTime > kRound) {
        WaitTime = 0;
        // The carrier leaves the grid after one round even with an empty stack. Without a station
        // Target becomes empty, and Choose sends it back to the same grid, as SlotTarget is still
        // set.
        if (AtPickUp()) {
            Target = stackremover ? stackremover->object().ref() : platform::ObjectRef();
            MoveToDoor = true;
            return;
        }
        const Stack* stack = TheStack.get();
        if (stack && !stack->Stacks.empty()) return;  // another round at the station
        if (!SlotTargets.empty()) {
            // Both are cleared: with SlotTarget kept, Choose would return to the same grid instead
            // of picking again.
            SlotTarget.reset();
            Target.reset();
        } else {
            Target = SlotTarget ? SlotTarget->object().ref() : platform::ObjectRef();
            MoveToDoor = true;
        }
        return;
    }
    if (AtPickUp())
        Take(*SlotTarget);
    else
        Give();
}

// A true result also means SlotTarget is set, which Stand relies on when it dereferences it for
// Take.
bool Helper::AtPickUp() const {
    return SlotTarget && Target.get() == &SlotTarget->object();
}

void Helper::Take(SlotManager& grid) {
    const float now = platform::Time::time();
    Stack* stack = TheStack.get();
    if (!(CollectTimestamp < now) || !stack || stack->IsFull()) return;
    platform::SceneObject* owner = nullptr;
    // Searched from the last slot, so the grid empties from its end towards its start; missing
    // slots, free ones and owners that may not be taken are passed over.
    for (auto slot = grid.Slots.rbegin(); slot != grid.Slots.rend(); ++slot) {
        platform::SceneObject* candidate = *slot ? (*slot)->TheOwner.get() : nullptr;
        if (candidate && Takeable(*candidate)) {
            owner = candidate;
            (*slot)->TheOwner.reset();
            break;
        }
    }
    if (!owner) return;
    if (grid.getComponentInParent<CashStack>()) {
        CollectTimestamp = now + 0.1f;
        // Each bundle a carrier sweeps pays ten, as one coin icon from where the bundle lay.
        GameManager* gm = GameManager::instance.get();
        if (CashMan* cash = gm ? gm->cashman.get() : nullptr) {
            const platform::Camera* camera = platform::Camera::main();
            cash->SpawnCash(camera ? camera->worldToScreenPoint(owner->position()) : platform::Vec3(0), 1,
                            10);
        }
        // ReturnToPool pays nothing itself, unlike CollectEnd, so the bundle is not paid for
        // twice.
        if (TheCash* bundle = owner->getComponent<TheCash>())
            bundle->ReturnToPool();
        else
            owner->setActive(false);
    } else {
        CollectTimestamp = now + 0.3f;
        stack->AddStack(owner);
    }
    // Runs after the slot was freed, so the grid works from its new contents.
    grid._Refresh();
}

void Helper::Give() {
    StackRemover* station = stackremover.get();
    if (!station) return;
    // The gauge gains time on ticks spent working here, and nothing is handed over until it is
    // filled; a station without one starts at once.
    if (Timer* gauge = station->TheTimer.get()) {
        gauge->AddTime();
        if (!gauge->IsFilled()) return;
    }
    const float now = platform::Time::time();
    if (Stack* stack = TheStack.get(); stack && ReleaseTimestamp < now) {
        stack->RemoveStack(station);
        ReleaseTimestamp = now + 0.1f;
    }
}

void Helper::Face(platform::Vec3 point) {
    // Level with its own height, so that a lower or higher target never tips the worker over.
    platform::SceneObject& self = object();
    point.y = self.position().y;
    // A point at the worker's own position gives no direction to look in, so the rotation is left
    // alone.
    if (platform::math::SqrLength(point - self.position()) > 1e-8f) self.lookAt(point);
}

platform::Vec3 Helper::GoalOf(platform::SceneObject& target) {
    // The gauge is searched for when the target changes, not on each tick, and finding none is
    // remembered too. One added later under the same target goes unnoticed until the target
    // changes.
    if (goalOf_.get() != &target) {
        goalOf_ = target.ref();
        goalGauge_ = target.getComponentInChildren<Timer>();
    }
    const Timer* gauge = goalGauge_.get();
    return gauge ? gauge->object().position() : target.position();
}

}  // namespace game
