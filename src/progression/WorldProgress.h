/*
 * Declares a view that works nothing out: the caller supplies both the fraction and the caption.
 */
#pragma once

// An overall progress bar: a fill and a text.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace platform {
class Text;
class UiImage;
}  // namespace platform

namespace game {

class WorldProgress : public platform::Component {
    ORBIT_COMPONENT(WorldProgress, platform::Component)
public:
    static void declare(platform::TypeBuilder<WorldProgress>& t);

    // Neither argument is stored, and progress becomes the fill amount without being clamped here,
    // so the caller must keep it in the range the image expects.
    void UpdateUi(float progress, std::string _ProgressText);

    platform::Ref<platform::UiImage> Slider;
    platform::Ref<platform::UiImage> CurrentIcon;
    platform::Ref<platform::UiImage> NextIcon;
    platform::ObjectRef NextIconHolder;
    platform::Ref<platform::Text> ProgressText;
    bool CanGoToNext = false;
};

}  // namespace game
