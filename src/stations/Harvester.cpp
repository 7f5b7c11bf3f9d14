/*
 * Runs a suction tool frame by frame. tick first works the plant at the front of targets, or idles
 * when there is none or the tank is full; then it adds plants struck by a ray, drops at most one
 * stale plant and moves the fruit in flight. A plant found in one frame is therefore worked in the
 * next one at the earliest. Fruit enters MovingParts through AddHarvestPart, which gives it a
 * deadline, and leaves in MoveParts, which credits the tank.
 */
#include "stations/Harvester.h"

#include "core/GameManager.h"
#include "meta/Model.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Haptics.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Clock.h"
#include "player/Player.h"
#include "presentation/CameraShake.h"
#include "progression/SubArea.h"
#include "stations/Harvestable.h"
#include "stations/HarvestableParts.h"
#include "stations/Tank.h"

#include <algorithm>

namespace game {

ORBIT_REGISTER(Harvester)

void Harvester::declare(platform::TypeBuilder<Harvester>& t) {
    t.field("Muzzle", &Harvester::Muzzle);
    t.field("targets", &Harvester::targets);
    t.field("TargetLayer", &Harvester::TargetLayer);
    t.field("HarvestTimestamp", &Harvester::HarvestTimestamp);
    t.field("HarvestRate", &Harvester::HarvestRate);
    t.field("HarvestAmunt", &Harvester::HarvestAmunt);
    t.field("MovingParts", &Harvester::MovingParts);
    t.field("MovingSpeed", &Harvester::MovingSpeed);
    t.field("Particles", &Harvester::Particles);
    t.field("tank", &Harvester::tank);
    t.field("FluidParticles", &Harvester::FluidParticles);
    t.field("theMat", &Harvester::theMat);
    t.field("HarvestSound", &Harvester::HarvestSound);
}

namespace {

// How far the tool reaches, and how close a fruit must come to the muzzle to land.
constexpr float kReach = 5;
constexpr float kLandingDistance = 0.5f;
constexpr float kFlightTime = 0.5f;

}  // namespace

void Harvester::onStart() {
    owner_ = getComponentInParent<Player>();
    model_ = getComponentInParent<Model>();
    // Emptied first, so that a repeated start does not list a stream twice.
    streams_.clear();
    if (platform::ParticleSystem* stream = FluidParticles.get())
        for (platform::ParticleSystem* renderer :
             stream->object().getComponentsInChildren<platform::ParticleSystem>(true))
            streams_.push_back(renderer);
}

void Harvester::AddHarvestPart(platform::ObjectRef Part) {
    if (!Part) return;
    MovingParts.push_back(Part);
    // The deadline lets the fruit land even if it never gets near the muzzle. One added at 10.0 s
    // can land from the first frame after 10.5 s.
    if (auto* fruit = Part->getComponent<HarvestableParts>())
        fruit->Timestamp = platform::Time::time() + kFlightTime;
}

void Harvester::tick() {
    Harvestable* first = targets.empty() ? nullptr : targets.front().get();
    const Tank* feeds = tank.get();
    // A tool without a tank still works; its fruit lands without filling anything.
    if (!first || (feeds && feeds->IsFull()))
        Idle();
    else
        Work(*first);
    // Fruit already in flight lands even while the tank is full.
    FindTargets();
    DropTarget();
    MoveParts();
}

void Harvester::Idle() {
    if (Particles) Particles->setActive(false);
    if (platform::ParticleSystem* stream = FluidParticles.get()) stream->stop();
    if (platform::AudioSource* sound = HarvestSound.get()) sound->stop();
}

void Harvester::Work(Harvestable& plant) {
    if (Particles) Particles->setActive(true);

    const float now = platform::Time::time();
    // The next pull is timed from now and not from the old deadline, so a long frame gives one
    // pull and no catching up. With a rate of 0.2, a pull at 10.0 s allows the next in the first
    // frame after 10.2 s.
    if (HarvestTimestamp < now) {
        HarvestTimestamp = now + HarvestRate;
        plant.Harvest(this);
        const Player* character = owner_.get();
        // Haptics and camera shake are kept for a carrier of type Player; other carriers harvest
        // without them.
        if (character && character->type == Type::Player) {
            platform::Haptics::pop();
            if (platform::Camera* camera = platform::Camera::main())
                if (auto* shake = camera->getComponentInParent<CameraShake>()) shake->ShakeCam(0.01f, 0.01f);
        }
    }

    const platform::SceneObject* aim = plant.AimPoint.get();
    if (const Model* model = model_.get(); model && model->Spline && aim)
        model->Spline->lookAt(aim->position());

    GameManager* gm = GameManager::instance.get();
    // Looked up in every working frame, because the front plant and its juice kind can change
    // between frames. Without a game manager the streams get a null material.
    theMat = gm ? gm->GetJuiceColor(plant.JuiceColor) : nullptr;
    for (const platform::Ref<platform::ParticleSystem>& renderer : streams_) {
        if (!renderer) continue;
        renderer->material = theMat;
        renderer->trailMaterial = theMat;
    }

    platform::ParticleSystem* stream = FluidParticles.get();
    if (stream && aim) {
        stream->object().setPosition(aim->position());
        stream->object().lookAt(object().position());
    }
    // Work runs again each frame, so the stream and the sound are started only when they are not
    // already running.
    if (stream && !stream->isEmitting()) stream->play();
    if (platform::AudioSource* sound = HarvestSound.get(); sound && !sound->isPlaying()) sound->play();
}

void Harvester::FindTargets() {
    const platform::SceneObject& self = object();
    platform::physics().raycastAll(self.position(), self.forward(), kReach, hits_, TargetLayer);
    for (const platform::RaycastHit& hit : hits_) {
        const platform::SceneObject& struck = hit.object();
        // The ray can strike a child of the plant, so the plant is searched for from the struck
        // object upwards.
        Harvestable* plant = struck.getComponentInParent<Harvestable>();
        if (!plant) continue;
        if (const SubArea* area = struck.getComponentInParent<SubArea>(); area && !area->Unlocked) continue;
        // A plant may be struck through several colliders, and again in later frames; this check
        // keeps it to one entry.
        const bool listed =
            std::any_of(targets.begin(), targets.end(),
                        [plant](const platform::Ref<Harvestable>& t) { return t.get() == plant; });
        if (!listed) targets.push_back(plant);
    }
}

void Harvester::DropTarget() {
    const platform::Vec3 at = object().position();
    for (auto it = targets.begin(); it != targets.end(); ++it) {
        const Harvestable* plant = it->get();
        // An entry goes when its plant no longer exists, has no fruit left, or has its origin more
        // than 5 units from the tool. Leaving the ray alone does not drop it, so the tool may turn
        // aside and keep pulling.
        if (!plant || plant->Parts.empty() ||
            platform::math::Distance(plant->object().position(), at) > kReach) {
            // The erase invalidates the iterator, so the search ends here; a second stale plant
            // waits for the next frame.
            targets.erase(it);
            return;
        }
    }
}

void Harvester::MoveParts() {
    const float now = platform::Time::time();
    const float step = MovingSpeed * platform::Time::deltaTime();
    const platform::SceneObject* muzzle = Muzzle.get();
    // The index moves on only past fruit that stays in the list, since after an erase the next
    // fruit sits at the same index.
    for (size_t i = 0; i < MovingParts.size();) {
        platform::SceneObject* fruit = MovingParts[i].get();
        if (!fruit) {
            MovingParts.erase(MovingParts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const HarvestableParts* part = fruit->getComponent<HarvestableParts>();
        const bool arrived =
            muzzle && platform::math::Distance(fruit->position(), muzzle->position()) < kLandingDistance;
        // At speed 5 a fruit covers about 2.5 units in its 0.5 s. With a still muzzle, one that
        // starts 4 units away therefore lands by its deadline, some 1.5 units short.
        if (arrived || (part && part->Timestamp < now)) {
            MovingParts.erase(MovingParts.begin() + static_cast<std::ptrdiff_t>(i));
            // Fruit with no known plant, or from a plant of kind None, lands without adding juice.
            const Harvestable* plant = part ? part->harvestable.get() : nullptr;
            if (Tank* fills = tank.get(); fills && plant && plant->JuiceColor != JuiceColor::None)
                fills->AddTankAmount(HarvestAmunt, plant->JuiceColor);
            fruit->setActive(false);
            return;  // one landing a frame; the fruit behind it waits
        }
        if (muzzle)
            fruit->setPosition(platform::math::MoveTowards(fruit->position(), muzzle->position(), step));
        ++i;
    }
}

}  // namespace game
