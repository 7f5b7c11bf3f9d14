#pragma once

// Arranges the active children of its element in a row or a column, in sibling order: padding
// around, spacing between, and the block aligned inside the element. Children keep their own sizes;
// their anchors and pivots are set so that each sits where the group puts it.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLayout.h"

#include <array>
#include <cstdint>

namespace platform {

class RectTransform;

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
    // A child as the last arrangement left it (its element null if it has none).
    struct Arranged {
        const SceneObject* child = nullptr;
        const RectTransform* rect = nullptr;
        bool active = false;
        Vec3 local{0};
        Vec2 anchored{0};
        Vec2 placedLocal{0};
    };
    bool arrangedAsLeft() const;
    void keepArrangement();

    LayoutDirection direction_ = LayoutDirection::Vertical;
    Vec4 padding_{0};
    float spacing_ = 0;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

    // The last arrangement, for a group with few children: while the interface's rectangles, its
    // trees, the group's settings and every child stay as it left them, arranging again would write
    // back exactly what they hold (nearly every group in nearly every frame).
    static constexpr size_t kKept = 16;
    std::array<Arranged, kKept> arranged_{};
    size_t arrangedCount_ = 0;
    bool arrangedKnown_ = false;
    uint64_t arrangedStamp_ = 0, arrangedParents_ = 0, arrangedShape_ = 0;
    LayoutDirection keptDirection_ = LayoutDirection::Vertical;
    Vec4 keptPadding_{0};
    float keptSpacing_ = 0;
    TextAnchor keptAlignment_ = TextAnchor::UpperLeft;
};

}  // namespace platform
