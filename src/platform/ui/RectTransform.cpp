#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

#include <bit>
#include <cstdint>

namespace platform {

ORBIT_REGISTER(RectTransform)

void RectTransform::declare(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin_);
    t.field("anchorMax", &RectTransform::anchorMax_);
    t.field("pivot", &RectTransform::pivot_);
    t.field("sizeDelta", &RectTransform::sizeDelta_);
    t.field("anchoredPosition", &RectTransform::anchoredPosition_);
}

namespace {
uint64_t g_structureEpoch = 1;
// Moves with every change to any element's rectangle or to the set of elements.
uint64_t g_layoutStamp = 1;
}  // namespace

uint64_t RectTransform::structureEpoch() {
    return g_structureEpoch;
}
uint64_t RectTransform::layoutStamp() {
    return g_layoutStamp;
}
void RectTransform::touchStructure() {
    ++g_structureEpoch;
    ++g_layoutStamp;
}

RectTransform::RectTransform() {
    touchStructure();
}
RectTransform::~RectTransform() {
    touchStructure();
}

// Fields read from a scene file are written after construction, without the setters.
void RectTransform::onCreate() {
    ++g_layoutStamp;
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    ++g_layoutStamp;
}

void RectTransform::setPivot(Vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    ++g_layoutStamp;
}

void RectTransform::setSizeDelta(Vec2 s) {
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    ++g_layoutStamp;
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* parent = object().parent();
    if (!parent) return nullptr;
    // Asked for many times in every layout pass: looked up again only when the tree changed.
    if (parent == cachedParentObject_ && cachedEpoch_ == g_structureEpoch) return cachedParentRect_;
    return lookUpParentRect(parent);
}

// Apart from the check above, so that the check is made in line where every element is placed.
RectTransform* RectTransform::lookUpParentRect(const SceneObject* parent) const {
    cachedParentObject_ = parent;
    cachedEpoch_ = g_structureEpoch;
    // A root canvas's own rectangle comes from the screen (or its own size), not from what it sits under.
    const Canvas* canvas = object().getComponent<Canvas>();
    cachedParentRect_ = canvas && canvas->isRoot() ? nullptr : parent->getComponent<RectTransform>();
    return cachedParentRect_;
}

void RectTransform::refreshLayoutCache() const {
    if (layoutStamp_ == g_layoutStamp && layoutParentVersion_ == SceneObject::anyParentVersion()) return;
    workOutLayout();
}

// Apart from the check above, for the same reason as the parent's lookup.
void RectTransform::workOutLayout() const {
    const RectTransform* parent = parentRect();
    if (!parent) {
        cachedSize_ = sizeDelta_;
        cachedAnchorOffset_ = Vec2{0};
    } else {
        const Vec2 parentSize = parent->size();
        cachedSize_ = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
        const UiRect pr{-parent->pivot_ * parentSize, parentSize};
        const Vec2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
        cachedAnchorOffset_ = pr.min + pr.size * anchorPoint;
    }
    layoutStamp_ = g_layoutStamp;
    layoutParentVersion_ = SceneObject::anyParentVersion();
}

Vec2 RectTransform::size() const {
    refreshLayoutCache();
    return cachedSize_;
}

void RectTransform::setSize(Vec2 size) {
    const RectTransform* parent = parentRect();
    setSizeDelta(parent ? size - parent->size() * (anchorMax_ - anchorMin_) : size);
}

UiRect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_ * s, s};
}

Vec2 RectTransform::anchorOffset() const {
    refreshLayoutCache();
    return cachedAnchorOffset_;
}

Vec2 RectTransform::anchoredPosition() const {
    if (!parentRect()) return anchoredPosition_;
    const Vec2 local{object().localPosition()};
    if (!placed_) return local != Vec2{0} ? local - anchorOffset() : anchoredPosition_;
    if (placedParent_.handle() != ObjectRef(object().parent()).handle()) return local - anchorOffset();
    return local != placedLocal_ ? local - placedOffset_ : anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    if (!parentRect()) return;
    const Vec2 offset = anchorOffset();
    const Vec3 local = object().localPosition();
    const Vec2 want = p + offset;
    if (Vec2(local) != want) object().setLocalPosition({want.x, want.y, local.z});
    placed_ = true;
    placedLocal_ = want;
    placedOffset_ = offset;
    placedParent_ = ObjectRef(object().parent());
}

void RectTransform::placeAt(Vec2 localPosition) {
    setAnchoredPosition(localPosition - anchorOffset());
}

void RectTransform::applyLayout() {
    if (!parentRect()) return;  // a canvas root is placed by its canvas
    // Placed before, not moved since, and nothing above changed where its anchors put it: the steps
    // below would write back exactly what is held. That is nearly every element in nearly every frame.
    if (placed_ && placedParent_.handle() == object().parent()->handle() &&
        Vec2(object().localPosition()) == placedLocal_) {
        const Vec2 offset = anchorOffset();
        if (math::SameBits(offset, placedOffset_) && math::SameBits(anchoredPosition_ + offset, placedLocal_))
            return;
    }
    anchoredPosition_ = anchoredPosition();
    setAnchoredPosition(anchoredPosition_);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const UiRect r = rect();
    const Mat4& m = object().localToWorld();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max().y), at(r.max().x, r.max().y), at(r.max().x, r.min.y)};
}

UiRect RectTransform::screenRect() const {
    const auto corners = worldCorners();
    Vec2 lo{corners[0]}, hi{corners[0]};
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2(c));
        hi = glm::max(hi, Vec2(c));
    }
    return {lo, hi - lo};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    // The element's plane seen straight on: invert the x/y part of its transform.
    const Mat4& m = object().localToWorld();
    const glm::mat2 linear{Vec2(m[0]), Vec2(m[1])};
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return Vec2{1e30f};
    return glm::inverse(linear) * (screen - Vec2(m[3]));
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    return rect().contains(screenToLocal(screen));
}

}  // namespace platform
