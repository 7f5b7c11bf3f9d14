#pragma once

// A pressable element. Pressing it runs onPress, releasing it runs onRelease, and a press released
// over it runs onClick, all only while it is interactable (a press that began while interactable
// still hears its release). Its target graphic, its own graphic when unset, is tinted by state.
// The scripted input's "click PATH" clicks it as a pointer would.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic;

class Button : public Component {
    ORBIT_COMPONENT(Button, Component)
public:
    static void declare(TypeBuilder<Button>& t);

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Held down by a pointer now.
    bool isPressed() const { return pressed_; }
    // Runs onClick as a tap would: only while interactable, active and enabled.
    void click();

    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);
    Color normalColor() const { return normalColor_; }
    Color pressedColor() const { return pressedColor_; }
    Color disabledColor() const { return disabledColor_; }
    void setColors(Color normal, Color pressed, Color disabled);

    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;

    CallbackList onClick;
    CallbackList onPress;
    CallbackList onRelease;

private:
    void refreshTint();

    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.6f, 0.6f, 0.6f, 0.5f};
    bool pressed_ = false;
    int pressCount_ = 0;  // pointers holding it
};

}  // namespace platform
