#pragma once

// The panel that announces a newly opened area with its icon; its own button hides it again.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace platform {
class UiImage;
}

namespace game {

class NewAreaShow : public platform::Component {
    ORBIT_COMPONENT(NewAreaShow, platform::Component)
public:
    static void declare(platform::TypeBuilder<NewAreaShow>& t);

    // Shows the panel with `TheIcon`.
    void ShowNewArea(platform::AssetPtr<platform::Sprite> TheIcon);

    platform::Ref<platform::UiImage> IconImg;
};

}  // namespace game
