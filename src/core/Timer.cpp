#include "core/Timer.h"

#include "core/GameManager.h"
#include "platform/reflect/ByName.h"
#include "platform/time/Clock.h"
#include "platform/ui/UiImage.h"
#include "player/Cam.h"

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

// A timer under an animal is its feeding gauge: the camera turns toward the animal's feeding point
// (the stack position of the receiver above the timer) while it is worked. Both components are found
// by name, so this takes effect as soon as the zoo is in the game.
void LookAtAnimal(Timer& timer) {
    if (!platform::FindComponentInParents(timer.object(), "Animal")) return;
    GameManager* gm = GameManager::instance.get();
    Cam* cam = gm ? gm->cam.get() : nullptr;
    platform::Component* receiver = platform::FindComponentInParents(timer.object(), "StackRemover");
    if (!cam || !receiver) return;
    const platform::ObjectRef* feedingPoint =
        platform::FieldValue<platform::ObjectRef>(*receiver, "StackPos");
    if (feedingPoint && *feedingPoint) cam->AnimalView(feedingPoint->get());
}

}  // namespace

void Timer::AddTime() {
    const float now = platform::Time::time();
    LookAtAnimal(*this);
    resettimestamp = now + 0.5f;
    if (AutoReset_Off_Platform) _Autoreset();
    // A full gauge (AutoReset off) stays full and is not redrawn.
    if (TheTime >= MaxTime) return;
    TheTime += platform::Time::deltaTime();
    if (TheTime >= MaxTime) {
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
    const float now = platform::Time::time();
    if (now > resettimestamp) {
        TheTime = 0;
        Refresh();
        return;
    }
    if (autoresettimestamp > now) return;
    autoresettimestamp = now + 0.1f;
    invoke("_Autoreset", 1.0f);
}

}  // namespace game
