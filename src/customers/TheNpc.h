#pragma once

// A walking customer's own visit: what kind it is, its place in the line, the cup it holds, how long
// it has waited at the head and sat on its seat, and when it gives up, stands up and pays. Its queue
// moves it; it calls back into the queue it lives under to be seated or sent out.

#include "customers/Emotion.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class Animator;
}

namespace game {

class DiningTable;
class QueLine;

class TheNpc : public platform::Component {
    ORBIT_COMPONENT(TheNpc, platform::Component)
public:
    enum class npctype { icecream, zoo };
    ORBIT_NESTED_ENUM(npctype, icecream, zoo)

    static void declare(platform::TypeBuilder<TheNpc>& t);

    // Picks the look once per pooled customer: it keeps it on every later visit.
    void onStart() override;
    // Room in the hands for the cup of a visit: made at start, or earlier for a customer made ahead.
    void prepare() override;

    // --- called by the queue and the counter, once per frame while it applies
    // One frame at the head without a cup; past 15 s it gives up and leaves.
    void AddWaitTime();
    void StopWaitTime();
    // One frame on its seat: sips, and stands up once the cup is empty.
    void AddSitTime();
    // One frame at a zoo point: leaves after 5 s.
    void AddZooTime();

    // --- visit changes
    void Exit(Emotion::TheEmotion emotion);
    // The counter sold it `Cup`: to a seat, or out with the cup when none is free.
    void Finished(platform::SceneObject* Cup);
    void BuyTicket();
    // Into the hands, topped up to a full cup with a straw.
    void AddCup(platform::SceneObject* Cup);
    void FinishSit();

    // A visit starts clean: what an earlier visit left (timers, flags, a cup still held, the hands'
    // pose) is cleared. The queue calls it on every customer it takes from the pool.
    void ResetVisit();

    npctype type = npctype::icecream;
    int CurrentPos = 0;  // index of its queue place while it is in the line
    platform::ObjectRef Hands;
    platform::Ref<platform::Animator> Anim;  // the chosen look's controller
    platform::Ref<Emotion> TheEmotion;
    std::vector<platform::ObjectRef> Characters;  // the looks; exactly one is active
    float waittimestamp = 0;                      // seconds waited at the head (a duration)
    float SitTimestamp = 0;                       // seconds on the seat or zoo point
    platform::ObjectRef TheCup;
    bool ReachedDoor = false;
    bool OnCounter = false;
    bool finished = false;     // bought, got its ticket or gave up: waiting no longer counts
    bool finishedsit = false;  // set for the moment it stands up
    float DrinkTimstamp = 0;   // game clock of the next sip

private:
    QueLine* Queue() const;
    void SetHandsPose(bool on);
    // Up to four bundles into the table's pile, as much as it has room for.
    void PayAt(DiningTable& table);
};

}  // namespace game
