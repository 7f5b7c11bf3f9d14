/*
 * Lines a list entry up with its scroll view by shifting the content panel. Enabling the
 * component, or a direct call, goes through SnapTo, which finds the panel and the scroll view
 * above the entry and starts the _SnapTo routine. The routine waits first and only then measures,
 * so it works with the positions that hold after the wait.
 */
#include "presentation/ScrollRectSnap.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace game {

ORBIT_REGISTER(ScrollRectSnap)

void ScrollRectSnap::declare(platform::TypeBuilder<ScrollRectSnap>& t) {
    t.field("Target", &ScrollRectSnap::Target);
}

void ScrollRectSnap::onEnable() {
    if (Target) SnapTo(Target.get(), 0.1f);
}

void ScrollRectSnap::SnapTo(platform::RectTransform* target, float T) {
    if (!target || !isActiveAndEnabled()) return;
    auto* fitter = target->getComponentInParent<platform::ContentSizeFitter>();
    auto* contentPanel = fitter ? fitter->getComponent<platform::RectTransform>() : nullptr;
    auto* scrollRect = target->getComponentInParent<platform::ScrollRect>();
    if (!contentPanel || !scrollRect || !scrollRect->object().activeInHierarchy()) return;
    startRoutine(_SnapTo(target, contentPanel, scrollRect, T));
}

platform::Routine ScrollRectSnap::_SnapTo(platform::Ref<platform::RectTransform> target,
                                          platform::Ref<platform::RectTransform> contentPanel,
                                          platform::Ref<platform::ScrollRect> scrollRect, float T) {
    co_await platform::WaitSeconds(T);
    // During the wait the objects may be destroyed or the view hidden, so the checks made in
    // SnapTo have to be made again.
    if (!contentPanel || !target || !scrollRect || !scrollRect->object().activeInHierarchy()) co_return;
    const platform::SceneObject& view = scrollRect->object();
    auto flat = [](platform::Vec3 v) { return platform::Vec3(v.x, v.y, 0); };
    // Both points are taken into the scroll view's space with world z dropped, so their difference
    // is in the view's own units.
    const platform::Vec3 p = view.inverseTransformPoint(flat(contentPanel->object().position()));
    const platform::Vec3 q = view.inverseTransformPoint(flat(target->object().position()));
    platform::Vec2 anchored = contentPanel->anchoredPosition();
    if (scrollRect->horizontal()) {
        anchored.x = p.x - q.x;
    } else {
        // A horizontal view moves x alone and a vertical one y alone; with neither flag set both
        // move. The result replaces the old position: a panel at y 100 and an entry at y -50 give
        // 150.
        if (!scrollRect->vertical()) anchored.x = p.x - q.x;
        anchored.y = p.y - q.y;
    }
    contentPanel->setAnchoredPosition(anchored);
    platform::Canvas::forceUpdateCanvases();
}

}  // namespace game
