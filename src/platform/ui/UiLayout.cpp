#include "platform/ui/UiLayout.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace platform {

namespace {

void FitSizes(SceneObject& o) {
    if (ContentSizeFitter::enabledCount() == 0) return;
    if (!o.activeInHierarchy()) return;
    for (SceneObject* child : o.children())
        FitSizes(*child);
    if (auto* fitter = o.getComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->applyLayout();
}

void Place(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.getComponent<RectTransform>()) rt->applyLayout();
    if (LayoutGroup::enabledCount() > 0)
        if (auto* group = o.getComponent<LayoutGroup>(); group && group->enabled()) group->applyLayout();
    for (SceneObject* child : o.children())
        Place(*child);
}

}  // namespace

void layoutCanvases() {
    static std::vector<Canvas*> canvases;  // kept: the pass runs twice a frame
    Canvas::roots(canvases);
    for (Canvas* canvas : canvases) {
        canvas->placeOnScreen();
        FitSizes(canvas->object());
        Place(canvas->object());
    }
}

}  // namespace platform
