#include "core/Timer.h"

#include "core/GameManager.h"
#include "customers/Animal.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/time/Clock.h"
#include "platform/ui/UiImage.h"
#include "player/Cam.h"
#include "stations/StackRemover.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(Timer)

void Timer::declare(platform::TypeBuilder<Timer>& t) {
    t.field("FillImg", &Timer::FillImg);
    t.field("MaxTime", &Timer::MaxTime);
    t.field("TheTime", &Timer::TheTime);
    t.field("AutoReset", &Timer::AutoReset);
    t.field("AutoReset_Off_Platform", &Timer::AutoReset_Off_Platform);
    t.field("resettimestamp", &Timer::resettimestamp);
    t.field("finishAction", &Timer::finishAction);
    t.field("autoresettimestamp", &Timer::autoresettimestamp);
    t.op("AddTime", &Timer::AddTime);
    t.op("ResetTimer", &Timer::ResetTimer);
    t.op("Refresh", &Timer::Refresh);
    t.op("_Autoreset", &Timer::_Autoreset);
}

namespace {

// The timestamps are float fields, so one set a whole number of frames ahead lands a rounding error
// either side of that frame. Anything this close counts as the same moment: far below a frame, above
// float rounding for sessions of hours.
double Tolerance(double now) {
    return 1e-4 + now * 1e-6;
}
bool Later(double a, double b) {
    return a > b + Tolerance(std::max(a, b));
}

}  // namespace

void Timer::onStart() {
    FindFeedingPoint();
    Refresh();
}

void Timer::FindFeedingPoint() {
    looked_ = true;
    feedingReceiver_.reset();
    if (getComponentInParent<Animal>()) feedingReceiver_ = getComponentInParent<StackRemover>();
}

void Timer::AddTime() {
    const double now = platform::Time::timeExact();
    if (!looked_) FindFeedingPoint();
    // A timer under an animal is its feeding gauge: the close camera turns toward the feeding point.
    if (StackRemover* receiver = feedingReceiver_.get()) {
        GameManager* gm = GameManager::instance.get();
        if (Cam* cam = gm ? gm->cam.get() : nullptr; cam && receiver->StackPos)
            cam->AnimalView(receiver->StackPos.get());
    }
    resettimestamp = static_cast<float>(now + 0.5);
    if (AutoReset_Off_Platform) _Autoreset();
    // A full gauge (AutoReset off) stays full and is not redrawn.
    if (TheTime >= MaxTime) return;
    if (static_cast<float>(worked_) != TheTime) worked_ = TheTime;
    worked_ += platform::Time::deltaTime();
    TheTime = static_cast<float>(worked_);
    if (worked_ >= MaxTime - 1e-6 * std::max(1.0f, MaxTime)) {
        TheTime = std::max(TheTime, MaxTime);
        finishAction.invoke();
        if (AutoReset) TheTime = 0;
    }
    Refresh();
}

void Timer::ResetTimer() {
    TheTime = 0;
    Refresh();
}

void Timer::Refresh() {
    if (platform::UiImage* img = FillImg.get()) img->setFillAmount(MaxTime != 0 ? TheTime / MaxTime : 0);
}

void Timer::_Autoreset() {
    const double now = platform::Time::timeExact();
    if (Later(now, resettimestamp)) {
        TheTime = 0;
        Refresh();
        return;
    }
    if (Later(autoresettimestamp, now)) return;
    autoresettimestamp = static_cast<float>(now + 0.1);
    invokeLater("_Autoreset", 1.0f);
}

}  // namespace game
