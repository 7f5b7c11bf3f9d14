/*
 * Turns pointer events into a pressed state, callbacks and a tint on the target graphic. Changes
 * of state, colours or target end in refreshTint, which picks the colour afresh from the current
 * fields. Pointer clicks and the "Click" operation share one method, so the same checks hold for
 * both.
 */
#include "platform/ui/Button.h"

#include "platform/ui/Graphic.h"

namespace platform {

ORBIT_REGISTER(Button)

void Button::declare(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable_);
    t.field("targetGraphic", &Button::targetGraphic_);
    t.field("normalColor", &Button::normalColor_);
    t.field("pressedColor", &Button::pressedColor_);
    t.field("disabledColor", &Button::disabledColor_);
    t.field("onClick", &Button::onClick);
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.op("SetInteractable", &Button::setInteractable);
    t.op("Click", &Button::click);
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    refreshTint();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return getComponent<Graphic>();
}

void Button::setTargetGraphic(Graphic* graphic) {
    // Done before the field changes, since targetGraphic() reads it. The graphic let go returns to
    // white and does not keep a pressed or disabled tint.
    if (Graphic* old = targetGraphic()) old->setTint({1, 1, 1, 1});
    targetGraphic_ = Ref<Graphic>(graphic);
    refreshTint();
}

void Button::setColors(Color normal, Color pressed, Color disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
    refreshTint();
}

void Button::refreshTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    // Disabled wins over pressed, so a button switched off while held shows the disabled colour.
    g->setTint(!interactable_ ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_);
}

void Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::onEnable() {
    refreshTint();
}

void Button::onDisable() {
    pressed_ = false;
    pressCount_ = 0;
    refreshTint();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    // A second finger on a held button changes nothing; the last one off releases it.
    if (pressCount_++ > 0) return;
    pressed_ = true;
    refreshTint();
    onPress.invoke();
}

void Button::onPointerUp(const PointerEvent&) {
    if (!pressed_) return;
    // With two fingers down the count is 2: the first lift leaves 1 and returns, the second
    // reaches 0 and releases.
    if (--pressCount_ > 0) return;
    pressed_ = false;
    refreshTint();
    onRelease.invoke();
}

void Button::onPointerClick(const PointerEvent&) {
    click();
}

}  // namespace platform
