/*
 * Registers the component and exposes its two scene references by field name.
 */
#include "meta/Model.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

ORBIT_REGISTER(Model)

void Model::declare(platform::TypeBuilder<Model>& t) {
    t.field("Spline", &Model::Spline);
    t.field("Spline2", &Model::Spline2);
}

}  // namespace game
