/*
 * Moves its own object to the mouse each tick and switches only Holder on and off, so the ticking
 * goes on while the image is hidden.
 */
#include "presentation/Cursor_UI.h"

#include "platform/input/Input.h"
#include "platform/system/Platform.h"

namespace game {

ORBIT_REGISTER(Cursor_UI)

void Cursor_UI::declare(platform::TypeBuilder<Cursor_UI>& t) {
    t.field("Holder", &Cursor_UI::Holder);
    t.field("optionsAfterClick", &Cursor_UI::optionsAfterClick);
}

void Cursor_UI::onStart() {
    if (Holder) Holder->setActive(false);
    if (platform::Platform::isHandheld()) object().setActive(false);
}

void Cursor_UI::tick() {
    using platform::Input;
    if (Holder) {
        // Release is handled before press, so a frame with both ends with the image shown; Alt
        // comes last and flips whatever the button left.
        if (Input::getButtonUp("Fire1") && optionsAfterClick == OptionsAfterClick::Disable)
            Holder->setActive(false);
        if (Input::getButtonDown("Fire1")) Holder->setActive(true);
        if (Input::getKeyDown(platform::Key::LeftAlt)) Holder->setActive(!Holder->activeSelf());
    }
    const platform::Vec2 mouse = Input::mousePosition();
    object().setPosition({mouse.x, mouse.y, 0});
}

}  // namespace game
