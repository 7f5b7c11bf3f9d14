#include "platform/ui/UiLayout.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

void FitSizes(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (SceneObject* child : o.children())
        FitSizes(*child);
    if (auto* fitter = o.getComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->applyLayout();
}

void Place(SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.getComponent<RectTransform>()) rt->applyLayout();
    if (auto* group = o.getComponent<LayoutGroup>(); group && group->enabled()) group->applyLayout();
    for (SceneObject* child : o.children())
        Place(*child);
}

}  // namespace

void layoutCanvases() {
    for (Canvas* canvas : Canvas::roots()) {
        canvas->placeOnScreen();
        FitSizes(canvas->object());
        Place(canvas->object());
    }
}

}  // namespace platform
