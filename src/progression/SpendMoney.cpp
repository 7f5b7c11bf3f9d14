/*
 * Fills a price from the wallet in small steps. AddCash makes its checks, takes one step from the
 * wallet, counts it in CashAmount and runs spendRefresh, then spendAction once MaxAmount is
 * reached. A refusal returns false with nothing counted. The methods that change the amount call
 * Refresh, which keeps bar and text in line.
 */
#include "progression/SpendMoney.h"

#include "core/CashMan.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "platform/input/Haptics.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "stations/SlotManager.h"

#include <cmath>

namespace game {

ORBIT_REGISTER(SpendMoney)

void SpendMoney::declare(platform::TypeBuilder<SpendMoney>& t) {
    t.field("CashAmountText", &SpendMoney::CashAmountText);
    t.field("FillImg", &SpendMoney::FillImg);
    t.field("CashAmount", &SpendMoney::CashAmount);
    t.field("MaxAmount", &SpendMoney::MaxAmount);
    t.field("AutoReset", &SpendMoney::AutoReset);
    t.field("resettimestamp", &SpendMoney::resettimestamp);
    t.field("spendAction", &SpendMoney::spendAction);
    t.field("spendRefresh", &SpendMoney::spendRefresh);
    t.field("slotManager", &SpendMoney::slotManager);
    t.field("spendtimestamp", &SpendMoney::spendtimestamp);
    t.field("vibratetimestamp", &SpendMoney::vibratetimestamp);
    t.op("AddCash", &SpendMoney::AddCash);
    t.op("SetAmount", &SpendMoney::SetAmount);
    t.op("ResetTimer", &SpendMoney::ResetTimer);
    t.op("Refresh", &SpendMoney::Refresh);
    t.op("_Autoreset", &SpendMoney::_Autoreset);
}

void SpendMoney::onStart() {
    Refresh();
}

int SpendMoney::PourSize(float owed, int wallet) {
    // This keeps zero, negative and NaN amounts away from the logarithm.
    if (!(owed > 0)) return 1;
    const int d = static_cast<int>(std::floor(std::log10(owed)));
    if (d < 2) return 1;
    // An owed 2500 has a whole logarithm of 3 and pours 30, while amounts under 100 pour 1. A
    // wallet of 30 or less also drops that step to 1.
    return 10 * d < wallet ? 10 * d : 1;
}

long long SpendMoney::OwedShown(float owed) {
    // The default rounding mode rounds halves to even.
    return std::llrint(static_cast<double>(owed));
}

bool SpendMoney::AddCash(bool usedelay) {
    const float now = platform::Time::time();
    if (usedelay) {
        if (spendtimestamp > now) return false;
        // The delay starts before the later checks, so a refused try uses up its 0.1 s too.
        spendtimestamp = now + 0.1f;
    }
    if (SlotManager* grid = slotManager.get(); grid && !grid->CheckAvaiableSlots(&object())) return false;
    // Set before the full check, so tries on a full point also put off _Autoreset.
    resettimestamp = now + 0.5f;
    if (CashAmount >= MaxAmount) return false;
    const int size = PourSize(MaxAmount - CashAmount, platform::Prefs::getInt(keys::TotalCoins));
    GameManager* gm = GameManager::instance.get();
    CashMan* wallet = gm ? gm->cashman.get() : nullptr;
    if (!wallet || !wallet->SpendCash(&object(), size)) return false;
    CashAmount += static_cast<float>(size);
    // Run with the pour counted and before a fill can empty the point, so that what the list saves
    // never lags a pour behind the wallet.
    spendRefresh.invoke();
    if (CashAmount >= MaxAmount) {
        if (AutoReset) {
            // Emptied before spendAction runs, so its callbacks find the point ready for another
            // fill.
            CashAmount = 0;
            Refresh();
        }
        spendAction.invoke();
    }
    // Drawn after the callbacks, so any amount or price they changed is shown.
    Refresh();
    if (vibratetimestamp < now) {
        platform::Haptics::pop();
        vibratetimestamp = now + 0.2f;
    }
    return true;
}

void SpendMoney::SetAmount(float Amount) {
    CashAmount = Amount;
    Refresh();
}

void SpendMoney::ResetTimer() {
    CashAmount = 0;
    Refresh();
}

void SpendMoney::Refresh() {
    // A free point shows full rather than dividing by its cost.
    const bool free = !(MaxAmount > 0);
    const float owed = free ? 0.0f : MaxAmount - CashAmount;
    if (platform::UiImage* fill = FillImg.get()) fill->setFillAmount(free ? 1.0f : CashAmount / MaxAmount);
    if (platform::Text* text = CashAmountText.get()) text->setText(std::to_string(OwedShown(owed)));
}

void SpendMoney::_Autoreset() {
    // While pours go on this tries again each second, and empties the point once the last accepted
    // check is over half a second old.
    if (platform::Time::time() > resettimestamp) {
        CashAmount = 0;
        Refresh();
    } else {
        invokeLater("_Autoreset", 1.0f);
    }
}

}  // namespace game
