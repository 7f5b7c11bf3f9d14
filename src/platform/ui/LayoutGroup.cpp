/*
 * Places an element's active children one after another along a main axis and aligns them across
 * it. applyLayout() first asks arrangedAsLeft() whether the last recorded pass still holds, and
 * returns if so. Otherwise it measures the block with preferredSize(), places each child by its
 * top-left corner, and lets keepArrangement() record the result if no anchors or sizes changed on
 * the way.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

ORBIT_REGISTER(LayoutGroup)

namespace {
// Shared by all groups. onEnable() and onDisable() must come in pairs, or the count drifts.
int g_enabled = 0;
}

int LayoutGroup::enabledCount() {
    return g_enabled;
}
void LayoutGroup::onEnable() {
    ++g_enabled;
}
void LayoutGroup::onDisable() {
    --g_enabled;
}

void LayoutGroup::declare(TypeBuilder<LayoutGroup>& t) {
    t.field("direction", &LayoutGroup::direction_);
    t.field("padding", &LayoutGroup::padding_);
    t.field("spacing", &LayoutGroup::spacing_);
    t.field("childAlignment", &LayoutGroup::childAlignment_);
}

namespace {
// Inactive children and those without a RectTransform are passed over, so they take up neither
// room nor spacing.
template <class Fn>
void ForEachArranged(const SceneObject& object, Fn fn) {
    for (SceneObject* child : object.children())
        if (child->activeSelf())
            if (auto* rt = child->getComponent<RectTransform>()) fn(*rt);
}
}  // namespace

Vec2 LayoutGroup::preferredSize() const {
    // Index 0 is x and 1 is y, so one loop serves both directions: sizes add up along main, and
    // the largest one counts along cross.
    const int main = direction_ == LayoutDirection::Horizontal ? 0 : 1;
    const int cross = 1 - main;
    Vec2 content{0};
    int count = 0;
    ForEachArranged(object(), [&](RectTransform& rt) {
        const Vec2 s = rt.size();
        content[main] += s[main];
        content[cross] = std::max(content[cross], s[cross]);
        ++count;
    });
    // Three children 100 wide with a spacing of 10 need 320. With no children the result is the
    // padding alone.
    if (count > 1) content[main] += spacing_ * float(count - 1);
    return content + Vec2{padding_.x + padding_.y, padding_.z + padding_.w};
}

bool LayoutGroup::arrangedAsLeft() const {
    // These counters are global: a change to some unrelated element fails the test too, which
    // costs one more arrangement but no correctness.
    if (!arrangedKnown_ || arrangedStamp_ != RectTransform::layoutStamp() ||
        arrangedParents_ != SceneObject::anyParentVersion() ||
        arrangedShape_ != World::instance().shapeVersion())
        return false;
    if (keptDirection_ != direction_ || !math::SameBits(keptPadding_, padding_) ||
        !math::SameBits(keptSpacing_, spacing_) || keptAlignment_ != childAlignment_)
        return false;
    // The same children in the same order (no stored pointer is followed before it matches a live
    // child), switched on and off as they were, each where it was left.
    const std::vector<SceneObject*>& children = object().children();
    if (children.size() != arrangedCount_) return false;
    for (size_t i = 0; i < arrangedCount_; ++i) {
        const Arranged& a = arranged_[i];
        const SceneObject* child = children[i];
        if (child != a.child || child->activeSelf() != a.active) return false;
        if (!a.active || !a.rect) continue;
        // Moving a child does not raise the layout stamp, so positions have to be compared one by
        // one. Following a.rect is valid here because freeing an element would have changed the
        // stamp checked above.
        if (!math::SameBits(child->localPosition(), a.local) ||
            !math::SameBits(a.rect->anchoredPosition_, a.anchored) ||
            !math::SameBits(a.rect->placedLocal_, a.placedLocal))
            return false;
    }
    return true;
}

void LayoutGroup::keepArrangement() {
    const std::vector<SceneObject*>& children = object().children();
    // Inactive children count towards the limit as well. A group with 17 children keeps no record
    // and is arranged in every pass.
    arrangedKnown_ = children.size() <= kKept;
    if (!arrangedKnown_) return;
    arrangedCount_ = children.size();
    for (size_t i = 0; i < arrangedCount_; ++i) {
        const SceneObject* child = children[i];
        const RectTransform* rt = child->getComponent<RectTransform>();
        arranged_[i] = {child,
                        rt,
                        child->activeSelf(),
                        child->localPosition(),
                        rt ? rt->anchoredPosition_ : Vec2{0},
                        rt ? rt->placedLocal_ : Vec2{0}};
    }
    arrangedStamp_ = RectTransform::layoutStamp();
    arrangedParents_ = SceneObject::anyParentVersion();
    arrangedShape_ = World::instance().shapeVersion();
    keptDirection_ = direction_;
    keptPadding_ = padding_;
    keptSpacing_ = spacing_;
    keptAlignment_ = childAlignment_;
}

void LayoutGroup::applyLayout() {
    if (arrangedAsLeft()) return;
    auto* own = getComponent<RectTransform>();
    if (!own) {
        arrangedKnown_ = false;
        return;
    }
    // setAnchors() and setSizeDelta() raise the stamp when they change a value, while placeAt()
    // does not, so comparing it after the loop shows whether a child was reshaped.
    const uint64_t stampBefore = RectTransform::layoutStamp();
    const UiRect r = own->rect();
    const bool horizontal = direction_ == LayoutDirection::Horizontal;
    const Vec2 available = r.size - Vec2{padding_.x + padding_.y, padding_.z + padding_.w};
    // The padding comes off again so that both sizes describe the inner area. Content that is too
    // large gives a negative remainder: 320 centred in 300 starts 10 before the padding edge.
    const Vec2 content = preferredSize() - Vec2{padding_.x + padding_.y, padding_.z + padding_.w};
    // Alignment as fractions: 0 left / top, 0.5 centre, 1 right / bottom.
    const float alignX = float(static_cast<int>(childAlignment_) % 3) * 0.5f;
    // The enum value is read as row * 3 + column: 5 gives alignX = 1 and alignY = 0.5, the right
    // edge at middle height.
    const float alignY = float(static_cast<int>(childAlignment_) / 3) * 0.5f;

    // Distances from the rectangle's top-left corner, y growing downwards.
    float along = horizontal ? padding_.x + (available.x - content.x) * alignX
                             : padding_.z + (available.y - content.y) * alignY;
    ForEachArranged(object(), [&](RectTransform& rt) {
        const Vec2 s = rt.size();
        // The size of a stretched child depends on its parent, so s is read first and written back
        // once the anchors meet. In a parent 400 wide, anchors 0 to 1 with a sizeDelta of -20 give
        // 380, which becomes the new sizeDelta.
        if (rt.anchorMin() != rt.anchorMax()) {
            rt.setAnchors(Vec2{0, 1}, Vec2{0, 1});
            rt.setSizeDelta(s);
        }
        const float x = horizontal ? along : padding_.x + (available.x - s.x) * alignX;
        const float y = horizontal ? padding_.z + (available.y - s.y) * alignY : along;
        const Vec2 topLeft{r.min.x + x, r.max().y - y};
        // placeAt() wants the pivot, with y growing upwards: a 100 by 40 child with a centred
        // pivot goes 50 right of and 20 below its top-left corner.
        rt.placeAt(topLeft + Vec2{rt.pivot().x * s.x, -(1 - rt.pivot().y) * s.y});
        along += (horizontal ? s.x : s.y) + spacing_;
    });
    // An arrangement that changed a child's anchors or size is done once more before it is kept:
    // the next one starts from what this one left.
    if (RectTransform::layoutStamp() == stampBefore)
        keepArrangement();
    else
        arrangedKnown_ = false;
}

}  // namespace platform
