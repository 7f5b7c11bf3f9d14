#include "platform/ui/Canvas.h"

#include "platform/app/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

ORBIT_REGISTER(Canvas)

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_madeCount = 0;
// Moves whenever a canvas is enabled or disabled or its drawing order changes.
uint64_t g_listVersion = 1;
}  // namespace

void Canvas::declare(TypeBuilder<Canvas>& t) {
    t.field("mode", &Canvas::mode_);
    t.field("referenceResolution", &Canvas::referenceResolution_);
    t.field("matchWidthOrHeight", &Canvas::match_);
    t.field("fitSafeArea", &Canvas::fitSafeArea_);
    t.field("sortOrder", &Canvas::sortOrder_);
}

void Canvas::forceUpdateCanvases() {
    layoutCanvases();
}

std::vector<Canvas*> Canvas::roots() {
    std::vector<Canvas*> out;
    roots(out);
    return out;
}

void Canvas::setSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    ++g_listVersion;
}

void Canvas::roots(std::vector<Canvas*>& out) {
    // Asked for before every layout pass and every press: worked out again only when the enabled
    // canvases, their order, or the trees they sit in (a canvas above, a running scene) change.
    struct Cache {
        std::vector<Canvas*> roots;
        uint64_t list = 0, shape = 0, parents = 0, elements = 0;
    };
    static Cache& cache = *new Cache();  // never freed: canvases may still leave at exit
    const uint64_t shape = World::instance().shapeVersion();
    if (cache.list == g_listVersion && cache.shape == shape &&
        cache.parents == SceneObject::anyParentVersion() &&
        cache.elements == RectTransform::structureEpoch()) {
        out = cache.roots;
        return;
    }
    constexpr size_t kRoots = 128;  // room from the start, as in the layout pass
    if (cache.roots.capacity() < kRoots) cache.roots.reserve(kRoots);
    if (out.capacity() < kRoots) out.reserve(kRoots);
    out.clear();
    for (Canvas* c : Enabled())
        if (c->isRoot() && c->object().isLive()) out.push_back(c);
    // Ties go by the order of making, so the order is total: a plain sort gives the same result and,
    // unlike a stable one, takes no buffer from the heap every frame.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder_ != b->sortOrder_ ? a->sortOrder_ < b->sortOrder_ : a->madeOrder_ < b->madeOrder_;
    });
    cache.roots = out;
    cache.list = g_listVersion;
    cache.shape = shape;
    cache.parents = SceneObject::anyParentVersion();
    cache.elements = RectTransform::structureEpoch();
}

bool Canvas::isRoot() const {
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

RectTransform& Canvas::rectTransform() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) rt = object().addComponent<RectTransform>();
    return *rt;
}

void Canvas::onCreate() {
    rectTransform();
}

void Canvas::onEnable() {
    Enabled().push_back(this);
    ++g_listVersion;
    // Placed at once, so that elements made before the next layout pass land on the right pixels.
    if (isRoot()) placeOnScreen();
}

void Canvas::onDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    ++g_listVersion;
}

// A canvas changes which rectangle its object's element hangs from.
Canvas::Canvas() : madeOrder_(++g_madeCount) {
    RectTransform::touchStructure();
}
Canvas::~Canvas() {
    RectTransform::touchStructure();
}

float Canvas::scaleFactor() const {
    if (mode_ == CanvasMode::WorldSpace) return 1;
    const ScreenRect area =
        fitSafeArea_ ? Screen::safeArea() : ScreenRect{0, 0, float(Screen::width()), float(Screen::height())};
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || area.width <= 0 || area.height <= 0)
        return 1;
    // Blend in log space, so that halfway between twice as wide and half as tall is unscaled.
    const float w = std::log2(area.width / referenceResolution_.x);
    const float h = std::log2(area.height / referenceResolution_.y);
    const float m = std::clamp(match_, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

void Canvas::placeOnScreen() {
    if (mode_ != CanvasMode::ScreenSpace) return;
    const ScreenRect area =
        fitSafeArea_ ? Screen::safeArea() : ScreenRect{0, 0, float(Screen::width()), float(Screen::height())};
    const float s = scaleFactor();
    RectTransform& rt = rectTransform();
    rt.setPivot(Vec2{0.5f});
    rt.setSizeDelta(Vec2{area.width, area.height} / s);
    // Written only when they change: every element under the canvas follows its pose.
    SceneObject& o = object();
    if (o.rotation() != math::kIdentity) o.setRotation(math::kIdentity);
    const Vec3 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0};
    if (o.position() != centre) o.setPosition(centre);
    const Vec3 parentScale = o.parent() ? o.parent()->lossyScale() : Vec3{1};
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    const Vec3 scale{divide(s, parentScale.x), divide(s, parentScale.y), divide(1, parentScale.z)};
    if (o.localScale() != scale) o.setLocalScale(scale);
}

}  // namespace platform
