#pragma once

// The player's wallet ("TotalCoins") and everything that changes it: earnings arrive as cash icons
// that pay when they reach the coin counter, spending takes the amount at once (at most one spend
// per 0.05 s, never below zero). It also counts what the current play earned, pays the end-of-play
// reward (plain or doubled by a rewarded ad) and returns to the menu after it, and shows the wallet.
// Developer keys: C sends 10 icons of 1, space adds 10000 at once.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

#include <optional>
#include <vector>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class CashMan : public platform::Component {
    ORBIT_COMPONENT(CashMan, platform::Component)
public:
    static void declare(platform::TypeBuilder<CashMan>& t);

    // --- earning: `Amount` icons of `CashAdd` each from the screen point `Pos`
    void SpawnCash(platform::Vec3 Pos, int Amount, int CashAdd);
    // Takes down an icon whose flight is over. It is switched off and kept for a later icon, since a
    // copy of the template allocates; references to it go empty as if it had been destroyed.
    void RetireIcon(platform::SceneObject& icon);
    void AdddTotalCash(int ChangeAmount);
    // The current play's earnings; nothing once play is finished.
    void AddCash(int Amount);

    // --- spending for the spending point `Target`; false when too soon or not enough cash
    bool SpendCash(platform::SceneObject* Target, int CashAdd);

    // --- the end-of-play reward panel
    void ResetGameCash();
    void ShowGameOverEarnedCash();
    // The claim itself goes through the rewarded ad, which pays by RewardAd; the button needs a target.
    void ClaimCash() {}
    void NoThanks();
    void RewardAd();
    platform::Routine DelayOpenMenu();

    void onCreate() override;
    void onStart() override;
    void tick() override;

    platform::Ref<platform::Text> MenuCashText;
    int GameCashEarned = 0;  // earned in the current play; the base of the end-of-play reward
    platform::Ref<platform::Button> ClaimBtn;
    platform::Ref<platform::Button> NoThanksBtn;
    platform::ObjectRef CashUiPref;   // template of a flying icon (carries a CashUi)
    platform::ObjectRef spawnParent;  // the screen canvas the icons are made under
    platform::ObjectRef spawnPos;     // screen point of the reward's and the C key's icons
    float spendtimestamp = 0;         // game clock: earliest next spend
    int IconStock = 0;                // icons made at start and kept, for as many in flight at once

private:
    platform::Vec3 SpawnPoint() const;
    // A kept icon switched back on at `at`, last under the canvas, or a new copy of the template.
    platform::SceneObject* NewIcon(const platform::SceneObject& pref, platform::Vec3 at);
    void PayGameCash();

    std::optional<int> shownCoins_;  // what MenuCashText shows, so it is formatted only on a change
    std::vector<platform::ObjectRef> keptIcons_;
};

}  // namespace game
