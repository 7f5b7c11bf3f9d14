/*
 * Measures what an element holds and resizes its RectTransform to fit, each axis on its own. The
 * enable and disable hooks keep one count shared by all fitters.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace platform {

ORBIT_REGISTER(ContentSizeFitter)

namespace {
int g_enabled = 0;
}

int ContentSizeFitter::enabledCount() {
    return g_enabled;
}
void ContentSizeFitter::onEnable() {
    ++g_enabled;
}
void ContentSizeFitter::onDisable() {
    --g_enabled;
}

void ContentSizeFitter::declare(TypeBuilder<ContentSizeFitter>& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit_);
    t.field("verticalFit", &ContentSizeFitter::verticalFit_);
}

void ContentSizeFitter::applyLayout() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    const bool fitX = horizontalFit_ == FitMode::PreferredSize;
    const bool fitY = verticalFit_ == FitMode::PreferredSize;
    if (!fitX && !fitY) return;
    const Vec2 current = rt->size();
    Vec2 preferred = current;
    // The first enabled source wins: group, then text, then an image with a sprite. With none of
    // them, preferred stays at the current size and nothing changes.
    if (auto* group = getComponent<LayoutGroup>(); group && group->enabled()) {
        preferred = group->preferredSize();
    } else if (auto* text = getComponent<Text>(); text && text->enabled()) {
        // Fitted in height only, a text wraps at the width it has.
        preferred = text->preferredSize(fitX ? 0 : current.x);
    } else if (auto* image = getComponent<UiImage>(); image && image->enabled() && image->sprite()) {
        preferred = image->sprite()->size();
    }
    // An axis that isn't fitted keeps its size: with only the height fitted, 300x50 holding
    // content of 280x120 becomes 300x120.
    rt->setSize({fitX ? preferred.x : current.x, fitY ? preferred.y : current.y});
}

}  // namespace platform
