// Juice streams: a tank's pour lights its particles and sound, sends pooled drops to the receiving
// tank and stops itself a moment after the pours end; the blender's stream and sounds run the same
// way with a check each second; a kind without a juice material stops a stream instead.

#include "stations/StationFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "stations/Blender.h"
#include "stations/FluidFlow.h"
#include "stations/FluidFollow.h"
#include "stations/StackRemover.h"

#include <gmock/gmock.h>

using namespace platform;
using game::JuiceColor;

namespace {

// Runs one pour called by hand and one blender on stepped frames, then reads the outcome from the
// particles, the sounds and the pooled drops. SetUp gives a single kind of juice a material and
// sets up the drop pool, so the pour test can count active drops and check what they wear. There
// each ActivateFluid call keeps the stream going and a pause in the calls ends it. The blender
// test never calls a pour itself: fruit on the stack and a tank to fill start the stream, and
// taking the tank away ends it.
class Streams : public testing_support::StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        juice = AddJuice(JuiceColor::WaterMellon);
        SceneObject* drop = Template("Drop");
        // The pour test reads each active drop's material from this renderer, so the template has
        // to carry one.
        drop->addComponent<MeshRenderer>();
        pools->Fluidpref = drop;
        pools->PoolSize = 5;
    }
    static ParticleSystem* Particles(SceneObject* parent) {
        auto* stream = make("Stream", parent)->addComponent<ParticleSystem>();
        // With no play on awake, a stream seen emitting later was started by the station and not
        // by the component's own start.
        stream->playOnAwake = false;
        return stream;
    }
    static AudioSource* Sound(SceneObject* parent, const char* name) {
        auto* source = make(name, parent)->addComponent<AudioSource>();
        source->setClip(AudioClip::named("Pour"));
        // A looping clip does not run out by itself, so a source found silent later has been
        // stopped.
        source->loop = true;
        return source;
    }
    static int DropsInUse() {
        int used = 0;
        for (const ObjectRef& drop : game::GameManager::instance->poolman->Fluidpools)
            used += drop->activeSelf() ? 1 : 0;
        return used;
    }

    std::shared_ptr<Material> juice;
};

TEST_F(Streams, APourShowsItsStreamAndDropsAndStopsAMomentAfterTheLastOne) {
    SceneObject* nozzle = make("Nozzle");
    auto* flow = nozzle->addComponent<game::FluidFlow>();
    flow->FluidParticles = Particles(nozzle);
    flow->TheSound = Sound(nozzle, "Pour");
    flow->Attractor = make("End", nozzle);
    auto* follow = nozzle->addComponent<game::FluidFollow>();
    follow->duration = 0.5f;
    flow->TheFluidFollow = follow;
    step();
    const Vec3 tank{0, 0, 4};
    for (int i = 0; i < 30; ++i) {
        // One pour a frame for 30 frames, half a second at 60 frames a second.
        flow->ActivateFluid(JuiceColor::WaterMellon, tank);
        step();
    }
    EXPECT_TRUE(flow->FluidParticles->isEmitting());
    EXPECT_EQ(flow->FluidParticles->material, juice);
    EXPECT_EQ(flow->FluidParticles->trailMaterial, juice);
    EXPECT_TRUE(flow->TheSound->isPlaying());
    EXPECT_EQ(flow->Attractor->position(), tank);
    EXPECT_GT(DropsInUse(), 0) << "drops are on their way";
    // Only active drops are checked. The count above has to be over zero, so at least one drop
    // goes through this loop.
    for (const ObjectRef& drop : pools->Fluidpools) {
        if (drop->activeSelf()) {
            EXPECT_EQ(drop->getComponent<MeshRenderer>()->sharedMaterial(), juice);
        }
    }

    // Twenty frames without a pour are a third of a second.
    step(20);
    EXPECT_FALSE(flow->FluidParticles->isEmitting()) << "stopped within a few tenths of the last pour";
    EXPECT_FALSE(flow->TheSound->isPlaying());
    EXPECT_FALSE(follow->Activated);
    step(60);
    EXPECT_EQ(DropsInUse(), 0) << "every drop went back to its pool";

    // The stream has to run again first; otherwise the checks below would pass on a stream that
    // was already stopped.
    flow->ActivateFluid(JuiceColor::WaterMellon, tank);
    step();
    // SetUp adds no material for this kind. No frame is stepped before the checks, so the stop has
    // to happen inside the call.
    flow->ActivateFluid(JuiceColor::DevilFruit, tank);
    EXPECT_FALSE(flow->FluidParticles->isEmitting()) << "a kind without a material stops it";
    EXPECT_FALSE(flow->TheSound->isPlaying());
}

TEST_F(Streams, TheBlendersStreamAndBothSoundsRunWhileItBlendsAndStopWithinASecondAfter) {
    SceneObject* station = make("Blender");
    auto* blender = station->addComponent<game::Blender>();
    blender->TheStack = make("Hopper", station)->addComponent<game::StackRemover>();
    blender->TargetTank = make("Cup", station)->addComponent<game::Tank>();
    blender->FluidParticles = Particles(station);
    blender->TheSound = Sound(station, "Pour");
    blender->BlenderSound = Sound(station, "Motor");
    SceneObject* melon = world().copy(*Produce("Melon", JuiceColor::WaterMellon));
    melon->getComponent<game::JuiceShow>()->Amount = 100;
    blender->TheStack->AddStack(melon);
    step(90);
    EXPECT_TRUE(blender->FluidParticles->isEmitting());
    EXPECT_TRUE(blender->TheSound->isPlaying());
    EXPECT_TRUE(blender->BlenderSound->isPlaying());
    blender->TargetTank = nullptr;  // no more blend ticks
    // Nine frames are 0.15 s, less than the 0.2 s that the last tick still covers.
    step(9);
    EXPECT_TRUE(blender->TheSound->isPlaying()) << "each tick keeps it on for a fifth of a second";
    // This makes 75 frames, 1.25 s, since the tank went. The last tick's hold ends by 0.2 s and
    // the next check comes at most a second later, so the stop falls within 1.2 s, three frames
    // before this point.
    step(66);
    EXPECT_FALSE(blender->TheSound->isPlaying()) << "the once-a-second check has stopped it";
    EXPECT_FALSE(blender->BlenderSound->isPlaying());
    EXPECT_FALSE(blender->FluidParticles->isEmitting());
}

}  // namespace
