#pragma once

// Arranges the active children of its element in a row or a column, in sibling order: padding
// around, spacing between, and the block aligned inside the element. Children keep their own sizes;
// their anchors and pivots are set so that each sits where the group puts it.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLayout.h"

namespace platform {

enum class LayoutDirection { Horizontal, Vertical };
ORBIT_ENUM(LayoutDirection, Horizontal, Vertical)

class LayoutGroup : public Component {
    ORBIT_COMPONENT(LayoutGroup, Component)
public:
    static void declare(TypeBuilder<LayoutGroup>& t);

    LayoutDirection direction() const { return direction_; }
    void setDirection(LayoutDirection d) { direction_ = d; }
    // left, right, top, bottom
    Vec4 padding() const { return padding_; }
    void setPadding(Vec4 p) { padding_ = p; }
    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // The size the children need with padding and spacing.
    Vec2 preferredSize() const;
    // Layout pass: places the children inside the element's current rectangle.
    void applyLayout();

    // How many are enabled in the running scene: the layout pass skips looking for none.
    static int enabledCount();
    void onEnable() override;
    void onDisable() override;

private:
    LayoutDirection direction_ = LayoutDirection::Vertical;
    Vec4 padding_{0};
    float spacing_ = 0;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace platform
