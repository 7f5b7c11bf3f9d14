#pragma once

// A patch of floor that takes cash from the wallet in pours sized by the digits still owed, and
// fires its spend list when the cost is met. It knows nothing of what it buys.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"
#include "progression/SpendAction.h"

namespace platform {
class Text;
class UiImage;
}  // namespace platform

namespace game {

class SlotManager;

class SpendMoney : public platform::Component {
    ORBIT_COMPONENT(SpendMoney, platform::Component)
public:
    static void declare(platform::TypeBuilder<SpendMoney>& t);

    // One pour attempt; true when cash was taken and added.
    bool AddCash(bool usedelay);
    void SetAmount(float Amount);
    bool IsFilled() const { return CashAmount >= MaxAmount; }
    void ResetTimer();
    void Refresh();
    void _Autoreset();

    // The size of the next pour for `owed` still to pay with `wallet` in hand.
    static int PourSize(float owed, int wallet);
    // What the pad shows as still owed: halves go to the even neighbour.
    static long long OwedShown(float owed);

    void onStart() override;

    platform::Ref<platform::Text> CashAmountText;
    platform::Ref<platform::UiImage> FillImg;
    float CashAmount = 0;  // poured so far
    float MaxAmount = 10;  // the cost
    bool AutoReset = true;
    float resettimestamp = 0;
    SpendAction spendAction;
    SpendRefresh spendRefresh;
    platform::Ref<SlotManager> slotManager;  // when set, pours need a free slot in it
    float spendtimestamp = 0;
    float vibratetimestamp = 0;
};

}  // namespace game
