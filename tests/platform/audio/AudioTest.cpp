/*
 * Checks sound from the synthesised clips through the mixer to the audio device. An AudioSource
 * starts and stops voices in the shared mixer, and Render pulls samples from that mixer by hand in
 * place of a device. Two kinds of time are involved: step() moves the game clock, by which a
 * source decides whether it is still playing, while Render moves the voices' positions in their
 * clips. Tests advance whichever one they are about. Only the device test lets a real audio thread
 * do the pulling.
 */
#include "support/EngineFixture.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/CallbackList.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace platform;
using ::testing::HasSubstr;

namespace {

float Loudness(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / samples.size()));
}

// What the mixer would hand the device next, as mono frames.
std::vector<float> Render(int frames) {
    // The buffer is interleaved, left then right for each frame, hence twice the size. Both
    // channels must carry the same value, so the left one can stand for the sound. Each call moves
    // the playing voices on: two calls return successive stretches, not the same one twice.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    Audio::mixer().mix(out.data(), frames, 2);
    std::vector<float> mono(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        EXPECT_EQ(out[size_t(f) * 2], out[size_t(f) * 2 + 1]);
        mono[size_t(f)] = out[size_t(f) * 2];
    }
    return mono;
}

class AudioTest : public testing_support::EngineFixture {
protected:
    // Makes a new object on each call, so sources from several calls don't replace each other's
    // sound. Nothing plays until the test calls play().
    AudioSource* source(const char* clip, bool loop = false) {
        auto* s = make("speaker")->addComponent<AudioSource>();
        s->setClip(AudioClip::named(clip));
        s->loop = loop;
        return s;
    }
};

TEST_F(AudioTest, APlayedClipIsHeardUntilStopped) {
    AudioSource* s = source("Notification");
    EXPECT_EQ(Loudness(Render(512)), 0.0f);
    s->play();
    EXPECT_GT(Loudness(Render(512)), 0.05f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    // Compared with exact zero: a stopped voice must be gone from the mix, not just faded low.
    const std::vector<float> after = Render(512);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(AudioTest, ANonLoopingSourcePlaysForItsClipsLengthOnTheGameClock) {
    for (const char* name : {"Click", "Notification", "Success"}) {
        AudioSource* s = source(name);
        const float length = s->clip->length();
        step();
        s->play();
        int frames = 0;
        // The cap of 600 frames, 10 s, turns a source that never stops into a failure instead of a
        // hang.
        while (s->isPlaying() && frames < 600) {
            step();
            ++frames;
        }
        // It stops in the first frame whose game time has reached the clip's end.
        EXPECT_GE(frames / 60.0f, length - 1e-4f) << name;
        // With the check above this leaves one possible frame count. A 0.05 s clip must stop after
        // 3 frames: 3/60 is 0.05, while 4/60 is 0.0667 and over the limit of 0.0666. The 1e-4
        // absorbs float rounding.
        EXPECT_LT(frames / 60.0f, length + 1 / 60.0f - 1e-4f) << name;
    }
    AudioSource* motor = source("Blender", true);
    motor->play();
    // 240 frames are 4 s, longer than any clip is allowed to be, so only looping can keep it
    // playing.
    step(240);
    EXPECT_TRUE(motor->isPlaying());
    motor->stop();
    EXPECT_FALSE(motor->isPlaying());
}

// Before the second play both times are moved on, the voice by 4000 samples and the clock by 24
// frames, so a restart that forgets either one shows up.
TEST_F(AudioTest, PlayStartsFromTheBeginningAndCutsOffTheOldSound) {
    AudioSource* s = source("Notification");
    s->volume = 0.5f;
    s->play();
    Render(4000);
    step(24);
    s->play();
    EXPECT_EQ(Audio::mixer().playingCount(), 1);
    const std::vector<float> heard = Render(256);
    const std::vector<float>& clip = s->clip->samples();
    // Matching the clip from sample 0 proves both points at once: the voice is back at the start,
    // and nothing of the old sound is mixed in.
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_FLOAT_EQ(heard[i], clip[i] * 0.5f) << "sample " << i;
    // And the clock starts again: 0.5 s from the second play, not the first.
    step(24);
    EXPECT_TRUE(s->isPlaying());
    // 24 frames are 0.4 s; counted from the first play it would be 0.8 s.
    EXPECT_NEAR(s->playTime(), 0.4f, 1e-4f);
}

TEST_F(AudioTest, AnotherClipOnTheSameSourceReplacesTheFirst) {
    AudioSource* s = source("Blender", true);
    s->play();
    s->setClip(AudioClip::named("Pop"));
    s->loop = false;
    s->play();
    EXPECT_EQ(Audio::mixer().playingCount(), 1);
    // Rounded up to whole frames plus one, which is just past the end of Pop. A source still
    // following the looping first clip would be playing here.
    step(int(std::ceil(AudioClip::named("Pop")->length() * 60)) + 1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DisablingStopsAndPlayOnEnableStarts) {
    SceneObject* o = make("jukebox");
    // Inactive before the component is added, so enabling happens only after the clip, loop and
    // playOnEnable are set.
    o->setActive(false);
    auto* s = o->addComponent<AudioSource>();
    s->setClip(AudioClip::named("Blender"));
    s->loop = true;
    s->playOnEnable = true;
    EXPECT_FALSE(s->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::mixer().playingCount(), 1);
    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::mixer().playingCount(), 0);
}

TEST_F(AudioTest, CallbackListsPlayAndStopASource) {
    AudioSource* s = source("Buy");
    CallbackList play, stop;
    // The method is given by name, so renaming Play or Stop in the reflected type breaks such
    // lists at run time and not when compiling.
    play.add(s->object().ref(), "AudioSource", "Play");
    stop.add(s->object().ref(), "AudioSource", "Stop");
    play.invoke();
    EXPECT_TRUE(s->isPlaying());
    stop.invoke();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, VolumeScalesWhatIsHeardEvenWhilePlaying) {
    AudioSource* s = source("Blender", true);
    s->play();
    const std::vector<float> full = Render(480);
    s->setVolume(0.25f);
    const std::vector<float> quiet = Render(480);
    const std::vector<float>& clip = s->clip->samples();
    for (size_t i = 0; i < full.size(); ++i) {
        ASSERT_FLOAT_EQ(full[i], clip[i]);
        // The second Render carries on where the first ended, hence the offset of 480. The new
        // volume applies to the running voice without restarting it.
        ASSERT_FLOAT_EQ(quiet[i], clip[480 + i] * 0.25f);
    }
}

TEST_F(AudioTest, ACopiedSourceKeepsItsClipAndSettings) {
    // Created among the templates, then copied out. The copy takes over the settings but no
    // playing state, and both share one clip object.
    SceneObject* original = world().createObjectIn(&world().templates(), "Cup");
    auto* s = original->addComponent<AudioSource>();
    s->setClip(AudioClip::named("Drinking"));
    s->volume = 0.4f;
    s->loop = true;
    auto* copy = world().copy(*original)->getComponent<AudioSource>();
    EXPECT_EQ(copy->clip, s->clip);
    EXPECT_EQ(copy->volume, 0.4f);
    EXPECT_TRUE(copy->loop);
    EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioTest, WithEveryVoiceBusyTheOldestIsCutOff) {
    auto clip = AudioClip::named("Blender");
    std::vector<Mixer::VoiceId> voices;
    // One voice more than the mixer has, all looping so that none frees its place by ending. The
    // first must give way while the second and the newest survive.
    for (int i = 0; i < Mixer::kVoices + 1; ++i)
        voices.push_back(Audio::mixer().play(clip, 0.01f, true));
    EXPECT_EQ(Audio::mixer().playingCount(), Mixer::kVoices);
    EXPECT_FALSE(Audio::mixer().isPlaying(voices[0]));
    EXPECT_TRUE(Audio::mixer().isPlaying(voices[1]));
    EXPECT_TRUE(Audio::mixer().isPlaying(voices.back()));
    // The mix of many loud voices stays within -1..1.
    for (Mixer::VoiceId v : voices)
        Audio::mixer().setVolume(v, 1);
    // Full volume on every voice makes the plain sum likely to exceed 1, so the mixer has to limit
    // it.
    for (float sample : Render(2000))
        ASSERT_LE(std::fabs(sample), 1.0f);
}

TEST_F(AudioTest, AMixerVoiceEndsWithItsClipUnlessItLoops) {
    auto clip = AudioClip::named("StackPop");
    const Mixer::VoiceId once = Audio::mixer().play(clip, 1, false);
    const Mixer::VoiceId looping = Audio::mixer().play(clip, 1, true);
    // Ten samples past the end are enough to finish the single voice, while the looping one has
    // wrapped round to its beginning.
    Render(static_cast<int>(clip->samples().size()) + 10);
    EXPECT_FALSE(Audio::mixer().isPlaying(once));
    EXPECT_TRUE(Audio::mixer().isPlaying(looping));
}

TEST(AudioClips, EverySoundIsSynthesisedAudibleAndShort) {
    for (std::string_view name : AudioClip::names()) {
        auto clip = AudioClip::named(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 1.5f) << name;
        EXPECT_GT(Loudness(clip->samples()), 0.05f) << name;
        float peak = 0;
        for (float s : clip->samples())
            peak = std::max(peak, std::fabs(s));
        EXPECT_LE(peak, 0.81f) << name;
        // Compares pointers, not contents: asking for a name again must return the same clip.
        EXPECT_EQ(AudioClip::named(name), clip) << "made once and shared";
    }
    // Spelled out because the loop above only covers what names() lists; a sound dropped from that
    // list would go unnoticed there. An unknown name gives null.
    for (const char* kind :
         {"Error", "Notification", "Success", "Click", "Select", "Buy", "NpcTalk", "CashCollect", "CashSpend",
          "StackPop", "Blender", "Drinking", "Whoosh", "Pop", "Suction", "Pour"})
        EXPECT_TRUE(AudioClip::named(kind)) << kind;
    EXPECT_EQ(AudioClip::named("Kazoo"), nullptr);
}

TEST(AudioClips, TheLoopingSoundsLoopWithoutAClick) {
    for (const char* name : {"Blender", "Suction", "Pour"}) {
        const std::vector<float>& s = AudioClip::named(name)->samples();
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // At the wrap the signal jumps from the last sample to the first. If that jump is no
        // larger than the biggest step inside the clip, it doesn't stand out as a click.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << name;
    }
}

TEST(AudioClips, SceneFilesNameTheirClips) {
    // Loads through the type registry by type name, as a scene file would. The result has to be
    // the same shared clip that named() returns, and an unknown name gives null with an error
    // listing the sounds there are.
    const AssetType* type = TypeRegistry::instance().findAssetType("AudioClip");
    ASSERT_TRUE(type && type->load);
    std::string error;
    auto asset = type->load("CashCollect", error);
    EXPECT_EQ(asset, AudioClip::named("CashCollect"));
    EXPECT_TRUE(type->accepts(*asset));
    EXPECT_EQ(type->load("Kazoo", error), nullptr);
    EXPECT_THAT(error, HasSubstr("unknown sound 'Kazoo' (sounds: Error Notification"));
}

TEST(AudioDevice, TheDummyDriverPlaysTheMixOut) {
    // Tests run with SDL_AUDIODRIVER=dummy: a device that consumes samples in real time.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(Audio::openDevice(error)) << error;
    EXPECT_TRUE(Audio::deviceOpen());
    EXPECT_EQ(Audio::deviceChannels(), 2);
    // Volume 0 still uses up the clip, so the voice ends as an audible one would.
    const Mixer::VoiceId voice = Audio::mixer().play(AudioClip::named("Click"), 0, false);
    // The device's thread pulls the 50 ms click through the mixer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls because the voice ends on another thread. The 5 s limit is generous for a slow machine
    // and keeps a stalled device from hanging the test.
    while (Audio::mixer().isPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Audio::mixer().isPlaying(voice));
    // The device is closed before SDL's audio subsystem, which it depends on, is shut down.
    Audio::closeDevice();
    EXPECT_FALSE(Audio::deviceOpen());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
