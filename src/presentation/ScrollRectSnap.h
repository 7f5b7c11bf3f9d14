#pragma once

// Scrolls the list an entry sits in so that the entry comes into view.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace game {

class ScrollRectSnap : public platform::Component {
    ORBIT_COMPONENT(ScrollRectSnap, platform::Component)
public:
    static void declare(platform::TypeBuilder<ScrollRectSnap>& t);

    // After `T` seconds, moves the content panel around `target` (the nearest content-size fitter
    // above it) so that `target` lines up with the scroll view. Only while this component is active
    // and enabled and `target` lies in a scroll view that is shown.
    void SnapTo(platform::RectTransform* target, float T);

    void onEnable() override;

    platform::Ref<platform::RectTransform> Target;  // snapped to whenever this is enabled

private:
    platform::Routine _SnapTo(platform::Ref<platform::RectTransform> target,
                              platform::Ref<platform::RectTransform> contentPanel,
                              platform::Ref<platform::ScrollRect> scrollRect, float T);
};

}  // namespace game
