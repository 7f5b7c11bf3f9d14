#pragma once

// The loading scene's bar: it fills over LoadingTime seconds while the game scene (build index 1)
// loads in the background, and the game scene is let in only once both the bar is full and the load
// is ready, so it never appears sooner than LoadingTime after start.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <memory>

namespace platform {
class SceneLoad;
class Text;
class UiImage;
}  // namespace platform

namespace game {

class LoadingScreen : public platform::Component {
    ORBIT_COMPONENT(LoadingScreen, platform::Component)
public:
    static void declare(platform::TypeBuilder<LoadingScreen>& t);

    // The bar's fill amount: TheT / LoadingTime, held within 0..1.
    float Fill() const;

    void onStart() override;
    void tick() override;

    float LoadingTime = 5;  // seconds the bar takes to fill
    float TheT = 0;         // seconds elapsed
    platform::Ref<platform::UiImage> LoadingSlider;
    bool loaded = false;  // the bar has run its time
    platform::Ref<platform::Text> LoadingText;

private:
    platform::Routine LoadScene();

    std::shared_ptr<platform::SceneLoad> load_;
};

}  // namespace game
