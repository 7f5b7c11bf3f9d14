/*
 * Runs one icon's life without a stored state: tick compares the clock with WaitTimestamp and
 * reads IsSpend to choose between drifting, flying to the counter and flying to a world object.
 * SetUp arms the icon. An earning ends through Arrive, which pays, and both kinds finish in Done,
 * which gives the icon up.
 */
#include "core/CashUi.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

ORBIT_REGISTER(CashUi)

void CashUi::declare(platform::TypeBuilder<CashUi>& t) {
    t.field("Target", &CashUi::Target);
    t.field("WaitTimestamp", &CashUi::WaitTimestamp);
    t.field("Speed", &CashUi::Speed);
    t.field("randpos", &CashUi::randpos);
    t.field("randtimestamp", &CashUi::randtimestamp);
    t.field("ingamecash", &CashUi::ingamecash);
    t.field("IsSpend", &CashUi::IsSpend);
    t.field("ChangesText", &CashUi::ChangesText);
    t.field("ChangeAmount", &CashUi::ChangeAmount);
}

void CashUi::SetUp(platform::SceneObject* _Target, float Which, bool InGameCash, bool _IsSpend,
                   int changeamount) {
    Target = _Target;
    ChangeAmount = changeamount;
    ingamecash = InGameCash;
    IsSpend = _IsSpend;
    // The first icon of a batch drifts for 0.4 s; with Which at 25 the wait is 0.4 + 0.25 = 0.65
    // s.
    WaitTimestamp = platform::Time::time() + 0.4f + Which / 100.0f;
    if (platform::Text* label = ChangesText.get()) {
        // The sign comes from IsSpend, so the amount is expected to be positive: 5 reads "-5" in
        // red or "+5" in green.
        label->setText((IsSpend ? "-" : "+") + std::to_string(ChangeAmount));
        label->setColor(IsSpend ? platform::Color(1, 0, 0, 1) : platform::Color(0, 1, 0, 1));
    }
}

void CashUi::tick() {
    const float now = platform::Time::time();
    const float dt = platform::Time::deltaTime();
    if (now < WaitTimestamp)
        Drift(now, dt);
    else if (IsSpend)
        FlyToWorldPoint(dt);
    else
        FlyToCounter(dt);
}

void CashUi::Drift(float now, float dt) {
    platform::SceneObject& icon = object();
    if (randtimestamp < now) {
        const int reach = IsSpend ? 50 : 30;
        const platform::Vec3 p = icon.position();
        // The new point is measured from the icon's present height and keeps its x, so the drift
        // is purely vertical.
        randpos = {p.x, p.y + static_cast<float>(platform::Random::instance().range(-reach, reach)), 0};
        randtimestamp = now + 0.5f;
    }
    icon.setPosition(platform::math::Lerp(icon.position(), randpos, Speed * dt));
}

void CashUi::FlyToCounter(float dt) {
    platform::SceneObject* target = Target.get();
    // Without a counter to fly to (none on screen, or it went away) the icon pays at once, so the
    // cash it carries is never lost.
    if (!target) {
        Arrive();
        return;
    }
    platform::SceneObject& icon = object();
    const platform::Vec3 goal = target->position();
    icon.setPosition(platform::math::Lerp(icon.position(), goal, Speed * dt));
    // Each frame covers a share of what is left, a third at speed 20 and 60 frames per second, so
    // arrival is a distance below 1: from 900 units that takes 17 frames.
    if (platform::math::Distance(icon.position(), goal) < 1.0f) Arrive();
}

void CashUi::FlyToWorldPoint(float dt) {
    platform::SceneObject* target = Target.get();
    platform::Camera* camera = platform::Camera::main();
    // The money of a spend is already gone; an icon with nowhere to go just vanishes.
    if (!target || !camera) {
        Done();
        return;
    }
    platform::SceneObject& icon = object();
    // Projected again each frame, since the camera or the target may move during the flight.
    const platform::Vec3 goal = camera->worldToScreenPoint(target->position());
    icon.setPosition(platform::math::Lerp(icon.position(), goal, Speed * dt));
    icon.setLocalScale(platform::math::Lerp(icon.localScale(), platform::Vec3(0), 5 * dt));
    if (platform::math::Distance(icon.position(), goal) < 1.0f) Done();
}

// Pays before calling Done, because Done gives up the object that holds the amount.
void CashUi::Arrive() {
    GameManager* gm = GameManager::instance.get();
    if (CashMan* cash = gm ? gm->cashman.get() : nullptr) {
        if (ingamecash)
            cash->AddCash(ChangeAmount);
        else
            cash->AdddTotalCash(ChangeAmount);
    }
    Done();
}

// The last step of a flight: its callers do nothing more with the icon afterwards.
void CashUi::Done() {
    GameManager* gm = GameManager::instance.get();
    if (CashMan* cash = gm ? gm->cashman.get() : nullptr)
        cash->RetireIcon(object());
    else
        platform::world().destroy(&object());
}

}  // namespace game
