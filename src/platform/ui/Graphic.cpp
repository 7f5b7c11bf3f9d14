/*
 * Holds the colour and press flag of drawn elements.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace platform {

ORBIT_REGISTER(Graphic)

void Graphic::declare(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color_);
    t.field("raycastTarget", &Graphic::raycastTarget_);
}

// Multiplied per channel: a white tint changes nothing, and alphas of 0.5 and 0.5 give 0.25.
Color Graphic::drawnColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

}  // namespace platform
