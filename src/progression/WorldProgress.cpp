/*
 * Passes a progress value and its caption on to the bar's two widgets, skipping one that is not
 * set.
 */
#include "progression/WorldProgress.h"

#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace game {

ORBIT_REGISTER(WorldProgress)

void WorldProgress::declare(platform::TypeBuilder<WorldProgress>& t) {
    t.field("Slider", &WorldProgress::Slider);
    t.field("CurrentIcon", &WorldProgress::CurrentIcon);
    t.field("NextIcon", &WorldProgress::NextIcon);
    t.field("NextIconHolder", &WorldProgress::NextIconHolder);
    t.field("ProgressText", &WorldProgress::ProgressText);
    t.field("CanGoToNext", &WorldProgress::CanGoToNext);
}

// The caption is taken by value and moved into the text, so a caller that hands over a temporary
// pays for no copy.
void WorldProgress::UpdateUi(float progress, std::string _ProgressText) {
    if (platform::UiImage* slider = Slider.get()) slider->setFillAmount(progress);
    if (platform::Text* text = ProgressText.get()) text->setText(std::move(_ProgressText));
}

}  // namespace game
