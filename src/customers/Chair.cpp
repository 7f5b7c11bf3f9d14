#include "customers/Chair.h"

#include "stations/Slot.h"

namespace game {

ORBIT_REGISTER(Chair)

void Chair::declare(platform::TypeBuilder<Chair>& t) {
    t.field("Chairobj", &Chair::Chairobj);
    t.field("UsingTrans", &Chair::UsingTrans);
    t.field("UsedTrans", &Chair::UsedTrans);
    t.field("NotUsedTrans", &Chair::NotUsedTrans);
    t.field("CupPos", &Chair::CupPos);
    t.op("Using", &Chair::Using);
    t.op("Used", &Chair::Used);
    t.op("NotUsed", &Chair::NotUsed);
}

namespace {

void TakePose(const platform::ObjectRef& model, const platform::ObjectRef& pose) {
    platform::SceneObject* chair = model.get();
    const platform::SceneObject* to = pose.get();
    if (chair && to) chair->setPositionAndRotation(to->position(), to->rotation());
}

}  // namespace

void Chair::onStart() {
    // The seat grid restores its cups as it starts, which may be before this chair does; only a
    // restored cup can own the seat this early, since customers come later.
    const Slot* seat = getComponent<Slot>();
    if (seat && seat->TheOwner)
        Used();
    else
        NotUsed();
}

void Chair::Using() {
    TakePose(Chairobj, UsingTrans);
}

void Chair::Used() {
    TakePose(Chairobj, UsedTrans);
}

void Chair::NotUsed() {
    TakePose(Chairobj, NotUsedTrans);
}

}  // namespace game
