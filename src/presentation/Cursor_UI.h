#pragma once

// A cursor image that follows the mouse in desktop recordings: it shows while the button is held
// (and, if asked, stays after the click), and left Alt toggles it. Handhelds have no cursor.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace game {

class Cursor_UI : public platform::Component {
    ORBIT_COMPONENT(Cursor_UI, platform::Component)
public:
    enum class OptionsAfterClick { Disable, DontDisable };
    ORBIT_NESTED_ENUM(OptionsAfterClick, Disable, DontDisable)

    static void declare(platform::TypeBuilder<Cursor_UI>& t);

    void onStart() override;
    void tick() override;

    platform::ObjectRef Holder;  // the cursor image
    OptionsAfterClick optionsAfterClick = OptionsAfterClick::Disable;
};

}  // namespace game
