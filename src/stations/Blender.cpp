/*
 * Runs two steps a frame over one shared queue: blending uses up the item at its front, and
 * unpacking feeds it from the last crate on the holder. Blending needs an amount left, a worked
 * crank if there is one, a landed item and a target; lacking one of these, it uses up nothing.
 * Each blend tick also renews the stream and its sounds, which a delayed check turns off once the
 * ticks stop coming.
 */
#include "stations/Blender.h"

#include "core/ActionArea.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "player/TheItem.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationUi.h"
#include "presentation/Rotate.h"
#include "stations/ConveyorBelt.h"
#include "stations/Crate.h"
#include "stations/FluidFlow.h"
#include "stations/IceCream.h"
#include "stations/ItemManager.h"
#include "stations/JuiceShow.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "stations/StackRemover.h"
#include "stations/Tank.h"

namespace game {

ORBIT_REGISTER(Blender)

void Blender::declare(platform::TypeBuilder<Blender>& t) {
    t.field("CrateHolder", &Blender::CrateHolder);
    t.field("TheStack", &Blender::TheStack);
    t.field("CollectTimestamp", &Blender::CollectTimestamp);
    t.field("TargetTank", &Blender::TargetTank);
    t.field("Waittimestamp", &Blender::Waittimestamp);
    t.field("UsedCrates", &Blender::UsedCrates);
    t.field("theamount", &Blender::theamount);
    t.field("FluidParticles", &Blender::FluidParticles);
    t.field("TheSound", &Blender::TheSound);
    t.field("BlenderSound", &Blender::BlenderSound);
    t.field("UsedCratesNotification", &Blender::UsedCratesNotification);
    t.field("FillCups", &Blender::FillCups);
    t.field("TargetConveyorBelt", &Blender::TargetConveyorBelt);
    t.field("TheActionArea", &Blender::TheActionArea);
    t.field("blendrotate", &Blender::blendrotate);
    t.field("ActionTimestamp", &Blender::ActionTimestamp);
    t.field("SpawnPos", &Blender::SpawnPos);
    t.field("AliveTimestamp", &Blender::AliveTimestamp);
    t.op("DeactivateFluid", &Blender::DeactivateFluid);
}

namespace {

// What is left of an item below a thousandth of a tick is float rounding, not produce: three
// seconds of crank are 30 ticks of 0.1, not 31.
constexpr float kUsedUp = 1e-4f;

const JuiceShow* TagOf(const platform::SceneObject* item) {
    return item ? item->getComponent<JuiceShow>() : nullptr;
}

// An item may be unpacked unless it is still flying into the crate.
bool Takeable(const platform::SceneObject& item) {
    const TheItem* flight = item.getComponent<TheItem>();
    return !flight || !flight->IsMoving;
}

}  // namespace

void Blender::tick() {
    Blend();
    Unpack();
}

void Blender::SpinBlade(bool on) {
    if (Rotate* blade = blendrotate.get()) blade->setEnabled(on);
}

// With FillCups on, the target is whatever cup the belt has marked as its ActiveItem, so it is
// null between cups and the produce waits.
Tank* Blender::Target() const {
    if (!FillCups) return TargetTank.get();
    const ConveyorBelt* belt = TargetConveyorBelt.get();
    platform::SceneObject* cup = belt ? belt->ActiveItem.get() : nullptr;
    return cup ? cup->getComponent<Tank>() : nullptr;
}

void Blender::Blend() {
    StackRemover* queue = TheStack.get();
    if (!queue || queue->Stacks.empty()) {
        SpinBlade(false);
        return;
    }
    const float now = platform::Time::time();
    ActionArea* area = TheActionArea.get();
    platform::SceneObject* oldest = queue->Stacks.front().get();
    // A frame without blending loads the amount instead: the crank's MaxActionTime, or the item's
    // own Amount when there is no crank. This branch also runs while the crank is idle, so letting
    // go halfway sets the amount back to full.
    if (!(theamount > 0 && (!area || area->IsAction()))) {
        const JuiceShow* tag = TagOf(oldest);
        theamount = area ? area->MaxActionTime : (tag ? tag->Amount : 0);
        SpinBlade(false);
        return;
    }
    // Ticks are at least 0.01 s apart and at most one falls in a frame. At 50 frames a second that
    // is one per frame, so an amount of 3 lasts 30 frames, or 0.6 s.
    if (!(Waittimestamp < now)) return;
    // A landed item only: the one still flying into the queue waits.
    if (const TheItem* flight = oldest ? oldest->getComponent<TheItem>() : nullptr;
        flight && flight->StackMoving)
        return;
    Tank* target = Target();
    // Checked before the amount is lowered, so no produce is lost while there is nothing to pour
    // into.
    if (!target) {
        SpinBlade(false);
        return;
    }
    SpinBlade(true);
    ActionTimestamp = now + 1;
    theamount -= 0.1f;
    Waittimestamp = now + 0.01f;
    const JuiceShow* tag = TagOf(oldest);
    const JuiceColor kind = tag ? tag->type : JuiceColor::None;
    ActivateFluid(kind);
    if (IceCream* filling = target->getComponentInChildren<IceCream>())
        filling->ManualSpawn(kind, SpawnPos.get());
    if (theamount <= kUsedUp) {
        // The item leaves the queue before it is hidden, so the next frame finds its successor at
        // the front. It is switched off here, not destroyed.
        queue->RemoveSpecificStack(oldest);
        if (oldest) oldest->setActive(false);
    }
}

// Makes at most one move per call: one item into the queue, or one crate onto the used grid. Only
// the last crate on the holder is looked at, so those before it wait their turn.
void Blender::Unpack() {
    StackRemover* queue = TheStack.get();
    StackRemover* holder = CrateHolder.get();
    if (!queue || !holder || holder->Stacks.empty() || queue->IsFull()) return;
    const float now = platform::Time::time();
    if (!(now - queue->AddedTimestamp > 1 && CollectTimestamp < now)) return;
    platform::SceneObject* crate = holder->Stacks.back().get();
    const Crate* tag = crate ? crate->getComponent<Crate>() : nullptr;
    SlotManager* grid = tag ? tag->slotman.get() : nullptr;
    // A crate put back at start is packed when it starts itself; until then it is not empty.
    if (!grid || !grid->hasStarted()) return;
    // Walks from the last slot back and passes over items still in flight. The slot lets go of its
    // item before the queue takes it, and the grid is refreshed after both.
    for (auto slot = grid->Slots.rbegin(); slot != grid->Slots.rend(); ++slot) {
        platform::SceneObject* item = *slot ? (*slot)->TheOwner.get() : nullptr;
        if (!item || !Takeable(*item)) continue;
        (*slot)->TheOwner.reset();
        Waittimestamp = now + 0.3f;  // a pause before the next blend tick
        queue->AddStack(item);
        grid->_Refresh();
        return;
    }
    // Empty: set it aside, or say so while there is no room.
    const TheItem* flight = grid->getComponentInParent<TheItem>();
    ItemManager* used = UsedCrates.get();
    if (!flight || !used) return;
    // The crate leaves the holder only after the used grid has accepted it; a refusal leaves it
    // where it was, to be tried again on a later frame.
    if (used->AddItem(&flight->object())) {
        holder->RemoveLastStack();
        return;
    }
    platform::SceneObject* shown = UsedCratesNotification.get();
    // A live notice is prolonged by 0.2 s on each blocked pass instead of being created again; a
    // new one is made only when the old one is gone.
    if (NotificationUi* ui =
            shown && !shown->isDestroyed() ? shown->getComponent<NotificationUi>() : nullptr) {
        ui->KeepAlive(0.2f);
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (NotificationMan* notices = gm ? gm->notificationMan.get() : nullptr)
        UsedCratesNotification = notices->CreateNotification("STUCK", &used->object());
}

void Blender::ActivateFluid(JuiceColor TheJuice) {
    GameManager* gm = GameManager::instance.get();
    const auto material = gm ? gm->GetJuiceColor(TheJuice) : nullptr;
    platform::ParticleSystem* stream = FluidParticles.get();
    platform::AudioSource* pour = TheSound.get();
    platform::AudioSource* motor = BlenderSound.get();
    // A kind without a material cuts the stream and both sounds at once, without waiting for the
    // delayed check.
    if (!material) {
        if (stream) stream->stop();
        if (pour) pour->stop();
        if (motor) motor->stop();
        return;
    }
    if (stream) ShowStream(*stream, material);
    // Each blend tick pushes this deadline on, but it is checked only once a second. If blending
    // starts at 10.0 and last ticks at 10.5, the deadline is 10.7 and the check at 11.0 stops the
    // stream. A last tick at 10.9 moves the deadline to 11.1, so the check at 11.0 queues another
    // for 12.0.
    AliveTimestamp = platform::Time::time() + 0.2f;
    // One check pending at a time, as in a tank's pour.
    if (!isInvokingLater("DeactivateFluid")) invokeLater("DeactivateFluid", 1);
    // The pouring sound stands for both: the motor is started only together with it, so ticks
    // during a pour do not restart either.
    if (pour && !pour->isPlaying()) {
        pour->play();
        if (motor) motor->play();
    }
}

void Blender::DeactivateFluid() {
    if (AliveTimestamp > platform::Time::time()) {
        invokeLater("DeactivateFluid", 1);
        return;
    }
    if (platform::AudioSource* pour = TheSound.get()) pour->stop();
    if (platform::AudioSource* motor = BlenderSound.get()) motor->stop();
    if (platform::ParticleSystem* stream = FluidParticles.get()) stream->stop();
}

}  // namespace game
