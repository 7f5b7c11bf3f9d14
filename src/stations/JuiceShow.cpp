/*
 * Registers the juice tag's kind and amount under their field names.
 */
#include "stations/JuiceShow.h"

namespace game {

ORBIT_REGISTER(JuiceShow)

void JuiceShow::declare(platform::TypeBuilder<JuiceShow>& t) {
    t.field("type", &JuiceShow::type);
    t.field("Amount", &JuiceShow::Amount);
}

}  // namespace game
