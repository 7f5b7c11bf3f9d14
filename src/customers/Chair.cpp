#include "customers/Chair.h"

namespace game {

ORBIT_REGISTER(Chair)

void Chair::declare(platform::TypeBuilder<Chair>& t) {
    t.field("Chairobj", &Chair::Chairobj);
    t.field("NotUsedTrans", &Chair::NotUsedTrans);
    t.field("CupPos", &Chair::CupPos);
    t.op("NotUsed", &Chair::NotUsed);
}

void Chair::NotUsed() {
    platform::SceneObject* model = Chairobj.get();
    const platform::SceneObject* pose = NotUsedTrans.get();
    if (model && pose) model->setPositionAndRotation(pose->position(), pose->rotation());
}

}  // namespace game
