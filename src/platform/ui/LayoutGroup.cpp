#include "platform/ui/LayoutGroup.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

ORBIT_REGISTER(LayoutGroup)

namespace {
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
template <class Fn>
void ForEachArranged(const SceneObject& object, Fn fn) {
    for (SceneObject* child : object.children())
        if (child->activeSelf())
            if (auto* rt = child->getComponent<RectTransform>()) fn(*rt);
}
}  // namespace

Vec2 LayoutGroup::preferredSize() const {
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
    if (count > 1) content[main] += spacing_ * float(count - 1);
    return content + Vec2{padding_.x + padding_.y, padding_.z + padding_.w};
}

void LayoutGroup::applyLayout() {
    auto* own = getComponent<RectTransform>();
    if (!own) return;
    const UiRect r = own->rect();
    const bool horizontal = direction_ == LayoutDirection::Horizontal;
    const Vec2 available = r.size - Vec2{padding_.x + padding_.y, padding_.z + padding_.w};
    const Vec2 content = preferredSize() - Vec2{padding_.x + padding_.y, padding_.z + padding_.w};
    // Alignment as fractions: 0 left / top, 0.5 centre, 1 right / bottom.
    const float alignX = float(static_cast<int>(childAlignment_) % 3) * 0.5f;
    const float alignY = float(static_cast<int>(childAlignment_) / 3) * 0.5f;

    // Distances from the rectangle's top-left corner, y growing downwards.
    float along = horizontal ? padding_.x + (available.x - content.x) * alignX
                             : padding_.z + (available.y - content.y) * alignY;
    ForEachArranged(object(), [&](RectTransform& rt) {
        const Vec2 s = rt.size();
        if (rt.anchorMin() != rt.anchorMax()) {
            rt.setAnchors(Vec2{0, 1}, Vec2{0, 1});
            rt.setSizeDelta(s);
        }
        const float x = horizontal ? along : padding_.x + (available.x - s.x) * alignX;
        const float y = horizontal ? padding_.z + (available.y - s.y) * alignY : along;
        const Vec2 topLeft{r.min.x + x, r.max().y - y};
        rt.placeAt(topLeft + Vec2{rt.pivot().x * s.x, -(1 - rt.pivot().y) * s.y});
        along += (horizontal ? s.x : s.y) + spacing_;
    });
}

}  // namespace platform
