#pragma once

// Sizes its element to what it holds: the children arranged by a layout group on the same object,
// else the text or the sprite on it. A scroll view's content panel carries one, and code finds the
// content panel of an entry as the nearest fitter among the entry's parents.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

namespace platform {

enum class FitMode { Unconstrained, PreferredSize };
ORBIT_ENUM(FitMode, Unconstrained, PreferredSize)

class ContentSizeFitter : public Component {
    ORBIT_COMPONENT(ContentSizeFitter, Component)
public:
    static void declare(TypeBuilder<ContentSizeFitter>& t);

    FitMode horizontalFit() const { return horizontalFit_; }
    FitMode verticalFit() const { return verticalFit_; }
    void setHorizontalFit(FitMode m) { horizontalFit_ = m; }
    void setVerticalFit(FitMode m) { verticalFit_ = m; }

    // Layout pass: resizes the element before its children are placed.
    void applyLayout();

    // How many are enabled in the running scene: the layout pass skips looking for none.
    static int enabledCount();
    void onEnable() override;
    void onDisable() override;

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::PreferredSize;
};

}  // namespace platform
