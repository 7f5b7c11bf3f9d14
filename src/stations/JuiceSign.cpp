/*
 * Switches a sign's children on or off by their juice tag.
 */
#include "stations/JuiceSign.h"

#include "stations/JuiceShow.h"

namespace game {

ORBIT_REGISTER(JuiceSign)

void JuiceSign::declare(platform::TypeBuilder<JuiceSign>& t) {
    t.field("objs", &JuiceSign::objs);
}

void JuiceSign::SetType(JuiceColor thec) {
    for (const platform::ObjectRef& shown : objs) {
        if (!shown) continue;
        const JuiceShow* tag = shown->getComponent<JuiceShow>();
        // A child without a tag is hidden for every kind, None included.
        shown->setActive(tag && tag->type == thec);
    }
}

}  // namespace game
