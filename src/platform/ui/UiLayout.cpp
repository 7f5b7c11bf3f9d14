#include "platform/ui/UiLayout.h"

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace platform {

namespace {

void Place(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.getComponent<RectTransform>()) rt->applyLayout();
    if (LayoutGroup::enabledCount() > 0)
        if (auto* group = o.getComponent<LayoutGroup>(); group && group->enabled()) group->applyLayout();
    for (SceneObject* child : o.children())
        Place(*child);
}

void FitSizes(SceneObject& o) {
    if (ContentSizeFitter::enabledCount() == 0) return;
    if (!o.activeInHierarchy()) return;
    for (SceneObject* child : o.children())
        FitSizes(*child);
    if (auto* fitter = o.getComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->applyLayout();
}

// An object of a canvas tree in the order the placing walk meets it (parents before children, in
// sibling order), with what the walk looks up on it, and where its subtree ends in the list. What
// lies below an object inactive when the list was made is left out until it is next made.
struct Visit {
    SceneObject* object;
    RectTransform* rect;
    LayoutGroup* group;
    size_t end;
    bool listed;  // its children follow it
};

// The walk order of every canvas, kept while the trees keep their shape: finding the elements and
// groups anew on every object, twice a frame, cost more than placing them.
struct WalkOrder {
    std::vector<Canvas*> canvases;  // the canvases it was made for, in their order
    std::vector<size_t> starts;     // where each canvas's tree begins in `visits`
    std::vector<Visit> visits;
    uint64_t shape = 0, parents = 0, elements = 0;
    bool partial = false;  // an object was met active with its children left out

    bool current() const {
        return !partial && shape == World::instance().shapeVersion() &&
               parents == SceneObject::anyParentVersion() && elements == RectTransform::structureEpoch();
    }

    void add(SceneObject& o) {
        const size_t at = visits.size();
        const bool listed = o.activeInHierarchy();
        visits.push_back({&o, o.getComponent<RectTransform>(), o.getComponent<LayoutGroup>(), 0, listed});
        if (listed)
            for (SceneObject* child : o.children())
                add(*child);
        visits[at].end = visits.size();
    }

    void rebuild(const std::vector<Canvas*>& now) {
        // Room for a busy interface from the start: made again as labels come and go, the lists
        // would otherwise take memory from the heap in play whenever they outgrow the largest yet.
        constexpr size_t kCanvases = 128, kVisits = 2048;
        if (visits.capacity() < kVisits) {
            canvases.reserve(kCanvases);
            starts.reserve(kCanvases + 1);
            visits.reserve(kVisits);
        }
        canvases = now;
        starts.clear();
        visits.clear();
        for (Canvas* canvas : now) {
            starts.push_back(visits.size());
            add(canvas->object());
        }
        starts.push_back(visits.size());
        partial = false;
        shape = World::instance().shapeVersion();
        parents = SceneObject::anyParentVersion();
        elements = RectTransform::structureEpoch();
    }

    // Each element's place, then its layout group; an inactive object is passed over with all below.
    void place(size_t canvasIndex) {
        const size_t last = starts[canvasIndex + 1];
        const bool groups = LayoutGroup::enabledCount() > 0;  // placing moves no group's switch
        for (size_t i = starts[canvasIndex]; i < last;) {
            const Visit& v = visits[i];
            if (!v.object->activeInHierarchy()) {
                i = v.end;
                continue;
            }
            if (v.rect) v.rect->applyLayout();
            if (groups && v.group && v.group->enabled()) v.group->applyLayout();
            if (!v.listed) {
                for (SceneObject* child : v.object->children())
                    Place(*child);
                partial = true;
            }
            ++i;
        }
    }
};

}  // namespace

void layoutCanvases() {
    static std::vector<Canvas*> canvases;  // kept: the pass runs twice a frame
    static WalkOrder order;
    Canvas::roots(canvases);
    if (order.canvases != canvases) order.rebuild(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        canvas->placeOnScreen();
        FitSizes(canvas->object());
        // Checked again for each canvas: placing one could give its object the element it lacked.
        if (!order.current()) order.rebuild(canvases);
        order.place(i);
    }
}

}  // namespace platform
