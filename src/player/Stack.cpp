#include "player/Stack.h"

#include "core/GameManager.h"
#include "customers/Chair.h"
#include "meta/TasksMan.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "player/Player.h"
#include "player/TheItem.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationUi.h"
#include "progression/Level.h"
#include "stations/Crate.h"
#include "stations/Cup.h"
#include "stations/Slot.h"
#include "stations/SlotOwner.h"
#include "stations/StackRemover.h"

#include <cstring>

namespace game {

ORBIT_REGISTER(Stack)

void Stack::declare(platform::TypeBuilder<Stack>& t) {
    t.field("Stacks", &Stack::Stacks);
    t.field("MaxSize", &Stack::MaxSize);
    t.field("SwaySpeed", &Stack::SwaySpeed);
    t.field("StacksParent", &Stack::StacksParent);
    t.field("StackSound", &Stack::StackSound);
    t.field("MaxObj", &Stack::MaxObj);
    t.field("spacing", &Stack::spacing);
    t.field("UseMax", &Stack::UseMax);
    t.field("Notification", &Stack::Notification);
    t.op("AddStack", &Stack::AddStack);
    t.op("RefreshMax", &Stack::RefreshMax);
    t.op("Refresh", &Stack::Refresh);
    t.op("DestroyLastStack", &Stack::DestroyLastStack);
    t.op("DestroyCup", &Stack::DestroyCup);
}

namespace {

// Items lie tilted by 90 degrees about x on every carrier.
const platform::Vec3 kLying{90, 0, 0};

// The level's root, which stays put while carriers walk about in it. The player stands beside the
// cafe rather than in it (cafes are swapped under it), so a carrier outside every level hangs its
// column in the root of its own world, which stays put and hides with it.
platform::SceneObject* LevelRoot(const platform::SceneObject& anchor) {
    if (Level* level = anchor.getComponentInParent<Level>()) return &level->object();
    platform::SceneObject* root = anchor.parent();
    while (root && root->parent())
        root = root->parent();
    return root;
}

// Only the player's own carrying counts toward the tasks: cups and crates, nothing else.
void ReportCarried(const platform::SceneObject& item) {
    TasksMan* tasks = TasksMan::Live();
    if (!tasks) return;
    if (item.getComponent<Cup>())
        tasks->TaskProgressAdd(TaskType::CarryCups, 1);
    else if (item.getComponent<Crate>())
        tasks->TaskProgressAdd(TaskType::CarryCrate, 1);
}

}  // namespace

void Stack::onStart() {
    StacksParent = platform::World::instance().createObject("stackparent", LevelRoot(object()));
    if (Player* player = getComponentInParent<Player>())
        if (player->FullObj) player->FullObj->setActive(false);
}

bool Stack::IsFull() {
    if (static_cast<int>(Stacks.size()) < MaxSize) return false;
    if (MaxObj) MaxObj->setActive(true);
    return true;
}

void Stack::RefreshMax() {
    if (MaxObj) MaxObj->setActive(static_cast<int>(Stacks.size()) >= MaxSize);
}

Player* Stack::UsersCharacter() const {
    Player* player = getComponentInParent<Player>();
    return player && player->type == Type::Player ? player : nullptr;
}

void Stack::AddStack(platform::SceneObject* Which) {
    if (!Which) return;
    SlotOwner* owner = Which->getComponent<SlotOwner>();
    // Taking a used cup off a seat frees the seat.
    if (const Slot* slot = owner ? owner->TargetSlot.get() : nullptr)
        if (Chair* chair = slot->getComponent<Chair>()) chair->NotUsed();
    Stacks.push_back(Which->ref());
    Which->setParent(&object());
    Which->setLocalEulerAngles(kLying);
    if (TheItem* item = Which->getComponent<TheItem>()) {
        // A flight in progress ends where it is.
        item->IsMoving = false;
        item->stopAllRoutines();
    }
    Which->setLocalPosition({0, static_cast<float>(Stacks.size() - 1) / spacing, 0});
    if (owner) owner->TargetSlot = nullptr;
    if (StackSound) StackSound->play();
    if (UsersCharacter()) {
        platform::Haptics::pop();
        ReportCarried(*Which);
    }
    RefreshMax();
}

void Stack::Prune() {
    std::erase_if(Stacks, [](const platform::ObjectRef& entry) { return !entry; });
}

platform::SceneObject* Stack::PopTop() {
    platform::SceneObject* top = Stacks.back().get();
    Stacks.pop_back();
    return top;
}

platform::SceneObject* Stack::Leave() {
    platform::SceneObject* top = PopTop();
    if (StackSound) StackSound->play();
    if (UsersCharacter()) platform::Haptics::pop();
    return top;
}

void Stack::ThrowIn(StackRemover& Target) {
    platform::SceneObject* item = Leave();
    item->setParent(nullptr);
    platform::SceneObject* goal = Target.StackPos ? Target.StackPos.get() : &Target.object();
    if (TheItem* flier = item->getComponent<TheItem>()) flier->MoveToTarget(goal);
}

void Stack::RemoveStack(StackRemover* Target) {
    if (!Target) return;
    Prune();
    if (Stacks.empty()) {
        Target->addAction.invoke();
        RefreshMax();
        return;
    }
    switch (Target->TheType) {
        case RemoverType::Dustbin:
            ThrowIn(*Target);
            break;
        case RemoverType::Animal:
            if (!Target->IsFull()) ThrowIn(*Target);
            break;
        case RemoverType::Normal: {
            const bool full = Target->IsFull();
            const TheItem* item = Stacks.back()->getComponent<TheItem>();
            const bool refused = !item || item->ActiveStep != Target->TargetStep;
            if (!full && !refused) {
                Target->AddStack(Leave());
            } else if (refused && getComponentInParent<Player>()) {
                // Only what the receiver would never take is thrown away: a full receiver leaves a
                // right item on the stack for later.
                DestroyCup(PopTop());
            }
            break;
        }
    }
    Target->SuccessaddAction.invoke();
    Target->addAction.invoke();
    RefreshMax();
}

void Stack::DestroyLastStack() {
    Prune();
    if (!Stacks.empty()) DestroyCup(PopTop());
}

void Stack::DestroyCup(platform::SceneObject* Which) {
    if (!Which) return;
    // The item drifts away on its own routines, so the throw-away goes on even when this stack is
    // switched off (the player leaving the hands-only area puts the hand stack away).
    if (TheItem* item = Which->getComponent<TheItem>()) {
        item->DestroyItem();
    } else {
        Which->setParent(nullptr);
        Which->setActive(false);
    }
}

void Stack::Refresh() {
    const platform::Vec3 anchor = object().position();
    for (size_t i = 1; i < Stacks.size(); ++i)
        if (platform::SceneObject* item = Stacks[i].get())
            item->setPosition(anchor + platform::Vec3(0, static_cast<float>(i) / spacing, 0));
}

void Stack::tick() {
    Prune();
    Sway();
    KeepMaxShown();
}

void Stack::Sway() {
    if (Stacks.empty()) return;
    const float dt = platform::Time::deltaTime();
    platform::SceneObject* bottom = Stacks.front().get();
    // Laid down once; written again only when something else turned it, so that a still column
    // does not mark the bottom item moved every frame.
    static const platform::Quat lying = platform::math::Normalized(platform::math::Euler(kLying));
    const platform::Quat held = bottom->localRotation();
    if (std::memcmp(&held, &lying, sizeof lying) != 0) bottom->setLocalEulerAngles(kLying);
    platform::SceneObject* holder = StacksParent.get();
    if (!holder) return;
    for (size_t i = 1; i < Stacks.size(); ++i) {
        platform::SceneObject* item = Stacks[i].get();
        // Joins the free holder where it stands; it starts chasing in the next frame.
        if (item->parent() != holder) {
            item->setParent(holder);
            continue;
        }
        // The item keeps its own height and chases the one below it along the ground.
        const platform::Vec3 below = Stacks[i - 1]->position();
        const platform::Vec3 target{below.x, item->position().y, below.z};
        const platform::Vec3 q = platform::math::Lerp(item->position(), target, SwaySpeed * dt);
        // A write is left out when it is the very value last written under the same unmoved holder
        // and nothing changed the item since: it would give back what the item holds.
        Written* w = i < written_.size() ? &written_[i] : nullptr;
        const uint64_t holderPose = holder->poseVersion();
        if (w && (w->item != item || w->holderPose != holderPose)) *w = {item, holderPose};
        if (!w || !w->placed || !platform::math::SameBits(w->position, q) ||
            !platform::math::SameBits(w->localPosition, item->localPosition())) {
            item->setPosition(q);
            if (w) {
                w->placed = true;
                w->position = q;
                w->localPosition = item->localPosition();
            }
        }
        if (platform::math::Distance(q, target) > 0.1f) {
            item->lookAt(below);  // lagging behind, the column bends toward the items below
            if (w) w->turned = false;
        } else {
            const platform::Quat r = platform::math::Slerp(item->rotation(), bottom->rotation(), 5 * dt);
            if (!w || !w->turned || !platform::math::SameBits(w->rotation, r) ||
                !platform::math::SameBits(w->localRotation, item->localRotation())) {
                item->setRotation(r);
                if (w) {
                    w->turned = true;
                    w->rotation = r;
                    w->localRotation = item->localRotation();
                }
            }
        }
    }
}

void Stack::KeepMaxShown() {
    if (!UseMax || !IsFull()) return;
    platform::SceneObject* shown = Notification.get();
    if (NotificationUi* ui =
            shown && !shown->isDestroyed() ? shown->getComponent<NotificationUi>() : nullptr) {
        ui->KeepAlive(0.2f);
        return;
    }
    GameManager* gm = GameManager::instance.get();
    NotificationMan* notifications = gm ? gm->notificationMan.get() : nullptr;
    if (notifications && !Stacks.empty())
        Notification = notifications->CreateNotification("Max", Stacks.back().get());
}

}  // namespace game
