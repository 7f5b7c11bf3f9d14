#pragma once

// A fill gauge that grows only while somebody keeps working it (one AddTime per frame of work), fires
// its finish list when full, and empties on its own between 0.5 s and about 1.5 s after the work stops.

#include "platform/reflect/CallbackList.h"
#include "platform/scene/Component.h"

namespace platform {
class UiImage;
}

namespace game {

class StackRemover;

class Timer : public platform::Component {
    ORBIT_COMPONENT(Timer, platform::Component)
public:
    static void declare(platform::TypeBuilder<Timer>& t);

    void AddTime();
    bool IsFilled() const { return TheTime >= MaxTime; }
    void ResetTimer();
    void Refresh();
    void _Autoreset();

    void onStart() override;

    platform::Ref<platform::UiImage> FillImg;
    float MaxTime = 1;                   // seconds of work to fill
    float TheTime = 0;                   // seconds of work so far
    bool AutoReset = true;               // start again from 0 when full
    bool AutoReset_Off_Platform = true;  // empty shortly after the work stops
    float resettimestamp = 0;            // work counts as ongoing until then
    platform::CallbackList finishAction;
    float autoresettimestamp = 0;  // earliest time the next delayed check may be scheduled

private:
    void FindFeedingPoint();

    // Work time kept in double, so that a gauge worked for its MaxTime is full on the frame it
    // should be; TheTime mirrors it, and a TheTime set from outside is taken over.
    double worked_ = 0;
    // Set when the timer lies under an animal: the receiver whose stack position is the feeding point.
    platform::Ref<StackRemover> feedingReceiver_;
    bool looked_ = false;
};

}  // namespace game
