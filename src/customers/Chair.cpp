/*
 * Moves a chair model between three preset poses, one per seat state; the state itself is not
 * stored here.
 */
#include "customers/Chair.h"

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

// The pose is copied once, so the model does not follow a pose object that moves later. If either
// is unset, the chair stays as it is.
void TakePose(const platform::ObjectRef& model, const platform::ObjectRef& pose) {
    if (model && pose) model->setPositionAndRotation(pose->position(), pose->rotation());
}

}  // namespace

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
