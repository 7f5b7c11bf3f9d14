#include "workers/AiControl.h"

#include "core/GameManager.h"
#include "platform/time/Clock.h"
#include "player/Player.h"
#include "stations/Harvestable.h"
#include "stations/Harvester.h"
#include "stations/Tank.h"
#include "workers/UpgradeHud.h"
#include "workers/UpgradeStat.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(AiControl)

void AiControl::declare(platform::TypeBuilder<AiControl>& t) {
    t.field("TheP", &AiControl::TheP);
    t.field("X", &AiControl::X);
    t.field("V", &AiControl::V);
    t.field("TargetItem", &AiControl::TargetItem);
    t.field("itemRemover", &AiControl::itemRemover);
    t.field("isfull", &AiControl::isfull);
    t.field("MaxSpeed", &AiControl::MaxSpeed);
    t.field("StartMoveSpeed", &AiControl::StartMoveSpeed);
    t.op("Refreshtats", &AiControl::Refreshtats);
}

namespace {

constexpr float kPourReach = 1.5f;   // from the level's tank
constexpr float kPlantReach = 2.0f;  // stands this far off a plant
// Pours move hundredths in float, so an emptied tank can keep a residue of a millionth or so that no
// further pour takes: less than half a hundredth counts as empty.
constexpr float kEmpty = 0.005f;

}  // namespace

void AiControl::Refreshtats() {
    const UpgradeStat* harvesters = LiveUpgradeGroup(&UpgradeHud::Harvesterupgrade);
    MaxSpeed = StartMoveSpeed + static_cast<float>((harvesters ? harvesters->Speed : 0) / 5);
}

void AiControl::onStart() {
    Refreshtats();
}

Tank* AiControl::OwnTank() {
    if (!looked_ && TheP) {
        looked_ = true;
        if (const Harvester* tool = TheP->object().getComponentInChildren<Harvester>(true))
            ownTank_ = tool->tank;
    }
    return ownTank_.get();
}

void AiControl::tick() {
    const platform::Vec3 self = object().position();
    // A full tank sends it to empty out; it comes back to the plants only once it is empty.
    if (Tank* own = OwnTank()) {
        if (own->IsFull()) isfull = true;
        if (own->Amount < kEmpty) isfull = false;
    }
    X = 0;
    if (isfull) {
        Tank* remover = itemRemover.get();
        const bool there =
            remover && platform::math::Distance(self, remover->object().position()) < kPourReach;
        V = there ? 0 : MaxSpeed;
        if (remover) Turn(remover->object().position());
        if (Tank* own = OwnTank(); there && own && own != remover) {
            JuiceColor poured = JuiceColor::None;
            own->FillNewTank(remover, poured);
        }
    } else if (Harvestable* plant = TargetItem.get()) {
        const platform::Vec3 at = plant->object().position();
        V = platform::math::Distance(self, at) < kPlantReach ? 0 : MaxSpeed;
        Turn(at);
        if (!plant->object().activeInHierarchy() || plant->IsUsed) TargetItem.reset();
    } else {
        V = 0;
        GameManager* gm = GameManager::instance.get();
        TargetItem = gm ? gm->GetRandomHarvestable(&object()) : nullptr;
    }
    if (Player* character = TheP.get()) character->SetInput(X, V);
}

void AiControl::Turn(platform::Vec3 toward) {
    platform::SceneObject& self = object();
    const platform::Vec3 along = toward - self.position();
    if (platform::math::SqrLength(along) < 1e-10f) return;
    // Turned about the upright only: a plant or tank lower than the worker never tips it forward.
    platform::Quat goal = platform::math::LookRotation(along);
    goal.x = 0;
    goal = platform::math::Normalized(goal);
    self.setRotation(
        platform::math::Slerp(self.rotation(), goal, std::min(1.0f, 20 * platform::Time::deltaTime())));
}

}  // namespace game
