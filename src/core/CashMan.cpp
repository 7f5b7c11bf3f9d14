#include "core/CashMan.h"

#include "core/CashSpend.h"
#include "core/CashUi.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/TotalCash.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "stations/PoolManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

ORBIT_REGISTER(CashMan)

void CashMan::declare(platform::TypeBuilder<CashMan>& t) {
    t.field("MenuCashText", &CashMan::MenuCashText);
    t.field("GameCashEarned", &CashMan::GameCashEarned);
    t.field("ClaimBtn", &CashMan::ClaimBtn);
    t.field("NoThanksBtn", &CashMan::NoThanksBtn);
    t.field("CashUiPref", &CashMan::CashUiPref);
    t.field("spawnParent", &CashMan::spawnParent);
    t.field("spawnPos", &CashMan::spawnPos);
    t.field("spendtimestamp", &CashMan::spendtimestamp);
    t.field("IconStock", &CashMan::IconStock);
    t.op("AdddTotalCash", &CashMan::AdddTotalCash);
    t.op("AddCash", &CashMan::AddCash);
    t.op("ResetGameCash", &CashMan::ResetGameCash);
    t.op("ShowGameOverEarnedCash", &CashMan::ShowGameOverEarnedCash);
    t.op("ClaimCash", &CashMan::ClaimCash);
    t.op("NoThanks", &CashMan::NoThanks);
    t.op("RewardAd", &CashMan::RewardAd);
}

void CashMan::SpawnCash(platform::Vec3 Pos, int Amount, int CashAdd) {
    TotalCash* counter = platform::world().findFirst<TotalCash>();
    platform::SceneObject* target = counter ? counter->CashTarget.get() : nullptr;
    if (Amount <= 0) return;
    const platform::SceneObject* icon = CashUiPref.get();
    if (!icon || !icon->getComponent<CashUi>()) return;
    for (int i = 0; i < Amount; ++i) {
        const platform::Vec2 r = platform::Random::instance().insideUnitCircle();
        platform::SceneObject* shown = NewIcon(*icon, {Pos.x + 50 * r.x, Pos.y + 50 * r.y, Pos.z});
        shown->getComponent<CashUi>()->SetUp(target, static_cast<float>(i), false, false, CashAdd);
    }
}

void CashMan::onCreate() {
    // Room to keep the icons of a busy moment (a carrier sweeping a pile, a reward's batch) made
    // before play, not while the first of them land.
    keptIcons_.reserve(32);
    // A new game's wallet is first written when the first coins come in.
    platform::Prefs::reserve(keys::TotalCoins);
}

void CashMan::onStart() {
    // Kept switched off under the canvas as landed ones are, so that a busy moment's icons are not
    // copied in play.
    const platform::SceneObject* pref = CashUiPref.get();
    platform::SceneObject* parent = spawnParent.get();
    if (!pref || !parent) return;
    for (int i = 0; i < IconStock; ++i) {
        platform::SceneObject* icon = platform::world().copy(*pref, parent);
        icon->setActive(false);
        keptIcons_.push_back(icon->ref());
    }
}

platform::SceneObject* CashMan::NewIcon(const platform::SceneObject& pref, platform::Vec3 at) {
    platform::SceneObject* parent = spawnParent.get();
    while (!keptIcons_.empty()) {
        platform::SceneObject* icon = keptIcons_.back().get();
        keptIcons_.pop_back();
        // One taken down with its canvas, or kept under a canvas no longer used, is not reused.
        if (!icon || icon->isDestroyed() || icon->parent() != parent) continue;
        // A spend icon shrank on its way.
        icon->setLocalScale(pref.localScale());
        icon->setPositionAndRotation(at, platform::math::kIdentity);
        icon->setAsLastSibling();
        icon->setActive(true);
        return icon;
    }
    return platform::world().copy(pref, at, platform::math::kIdentity, parent);
}

void CashMan::RetireIcon(platform::SceneObject& icon) {
    icon.setActive(false);
    platform::world().renewHandle(icon);
    keptIcons_.push_back(&icon);
}

void CashMan::AdddTotalCash(int ChangeAmount) {
    // Saturates rather than wrapping round to a negative wallet.
    const int64_t total = int64_t{platform::Prefs::getInt(keys::TotalCoins)} + ChangeAmount;
    platform::Prefs::setInt(
        keys::TotalCoins, static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max())));
}

void CashMan::AddCash(int Amount) {
    platform::Log::info("AddCash");
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->GameFinished) return;
    GameCashEarned += Amount;
}

namespace {

// A banknote hops from above the player into the spending point.
void LaunchSpendEffect(platform::SceneObject* Target, int CashAdd) {
    GameManager* gm = GameManager::instance.get();
    PoolManager* pools = gm ? gm->poolman.get() : nullptr;
    const Player* player = gm ? gm->ThePlayer.get() : nullptr;
    // Every effect in the air, or no one to fly from: the spend goes on without it.
    platform::SceneObject* effect = pools && player && Target ? pools->GetCashSpendObj() : nullptr;
    CashSpend* spend = effect ? effect->getComponent<CashSpend>() : nullptr;
    if (!spend) return;
    platform::Random& random = platform::Random::instance();
    const int dx = random.range(-1, 1);
    const int dz = random.range(-1, 1);
    effect->setPosition(player->object().position() +
                        platform::Vec3(static_cast<float>(dx), 3, static_cast<float>(dz)));
    spend->Target = Target;
    spend->T = 0;
    spend->ingamecash = true;
    spend->WaitTimestamp = platform::Time::time() + 0.4f;
    spend->ChangeAmount = CashAdd;
    effect->setActive(true);
}

}  // namespace

bool CashMan::SpendCash(platform::SceneObject* Target, int CashAdd) {
    const float now = platform::Time::time();
    if (spendtimestamp > now) return false;
    // A refused spend still counts toward the rate: the spending point asks every frame.
    spendtimestamp = now + 0.05f;
    const int32_t coins = platform::Prefs::getInt(keys::TotalCoins);
    if (coins < CashAdd) return false;
    LaunchSpendEffect(Target, CashAdd);
    platform::Prefs::setInt(keys::TotalCoins, coins - CashAdd);
    return true;
}

void CashMan::ResetGameCash() {
    GameCashEarned = 0;
}

void CashMan::ShowGameOverEarnedCash() {
    if (platform::Button* button = NoThanksBtn.get()) button->setInteractable(true);
}

void CashMan::NoThanks() {
    PayGameCash();
}

void CashMan::RewardAd() {
    GameCashEarned *= 2;
    PayGameCash();
}

void CashMan::PayGameCash() {
    if (platform::Button* button = ClaimBtn.get()) button->setInteractable(false);
    if (platform::Button* button = NoThanksBtn.get()) button->setInteractable(false);
    SpawnCash(SpawnPoint(), GameCashEarned, 1);
    // The routine reads the amount before its first wait, so clearing it afterwards keeps the wait;
    // clearing it keeps a later end of play from paying these earnings again.
    startRoutine(DelayOpenMenu());
    GameCashEarned = 0;
}

platform::Routine CashMan::DelayOpenMenu() {
    co_await platform::WaitSeconds(GameCashEarned != 0 ? 2.0f : 0.0f);
    if (GameManager* gm = GameManager::instance.get()) gm->OpenMenu();
}

void CashMan::tick() {
    using platform::Input;
    using platform::Key;
    if (Input::getKeyDown(Key::C)) SpawnCash(SpawnPoint(), 10, 1);
    if (Input::getKeyDown(Key::Space)) AdddTotalCash(10000);

    const int coins = platform::Prefs::getInt(keys::TotalCoins);
    if (platform::Text* text = MenuCashText.get(); text && shownCoins_ != coins) {
        text->setText(platform::formatN0(int64_t{coins}));
        shownCoins_ = coins;
    }
}

platform::Vec3 CashMan::SpawnPoint() const {
    // Without a spawn point the icons start from the screen's corner rather than not at all.
    return spawnPos ? spawnPos->position() : platform::Vec3(0);
}

}  // namespace game
