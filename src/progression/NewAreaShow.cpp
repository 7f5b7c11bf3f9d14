/*
 * Sets the icon first and then shows the panel's object; with no image assigned, the panel still
 * opens without the new icon.
 */
#include "progression/NewAreaShow.h"

#include "platform/ui/UiImage.h"

namespace game {

ORBIT_REGISTER(NewAreaShow)

void NewAreaShow::declare(platform::TypeBuilder<NewAreaShow>& t) {
    t.field("IconImg", &NewAreaShow::IconImg);
    t.op("ShowNewArea", &NewAreaShow::ShowNewArea);
}

void NewAreaShow::ShowNewArea(platform::AssetPtr<platform::Sprite> TheIcon) {
    if (platform::UiImage* icon = IconImg.get()) icon->setSprite(std::move(TheIcon));
    object().setActive(true);
}

}  // namespace game
