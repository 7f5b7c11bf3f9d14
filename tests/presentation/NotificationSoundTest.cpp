// The interface sound player: the first table entry of a kind plays on the one audio source.

#include "support/EngineFixture.h"

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "presentation/NotificationSound.h"
#include "presentation/Sounds.h"

#include <gmock/gmock.h>

using namespace platform;
using game::NotificationSound;
using game::SoundType;

namespace {

// A player object with one audio source and a table of entries, one child object per entry, kept
// in table order. The order matters because PlaySound takes the first entry that matches.
class NotificationSoundTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The game manager's instance is static, so one left by another test is cleared here, and
        // this test's own in TearDown.
        game::GameManager::instance.reset();
        SceneObject* player = make("Sounds");
        source = player->addComponent<AudioSource>();
        sounds = player->addComponent<NotificationSound>();
        // The volumes all differ, so the volume on the source also tells which entry was played.
        const std::tuple<SoundType, const char*, float> table[] = {
            {SoundType::Click, "Click", 0.7f},
            {SoundType::Error, "Error", 0.9f},
            {SoundType::Click, "Pop", 0.2f},  // a second Click entry is never reached
            {SoundType::Notification, "Notification", 0.5f},
        };
        for (auto [kind, clip, volume] : table) {
            auto* entry = make(clip, player)->addComponent<game::Sounds>();
            entry->WhichSound = kind;
            entry->TheSound = AudioClip::named(clip);
            entry->Volume = volume;
            sounds->TheSounds.push_back(entry);
        }
    }
    void TearDown() override {
        game::GameManager::instance.reset();
        EngineFixture::TearDown();
    }
    AudioSource* source = nullptr;
    NotificationSound* sounds = nullptr;
};

TEST_F(NotificationSoundTest, TheFirstEntryOfTheKindPlaysWithItsVolume) {
    sounds->PlaySound(SoundType::Click);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, AudioClip::named("Click"));
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    // Lets the first sound advance, so that a play time of 0 afterwards proves a restart.
    step(3);
    sounds->PlaySound(SoundType::Error);
    EXPECT_EQ(source->clip, AudioClip::named("Error"));
    EXPECT_FLOAT_EQ(source->volume, 0.9f);
    EXPECT_FLOAT_EQ(source->playTime(), 0) << "a new sound cuts off the one playing and starts from the top";
}

TEST_F(NotificationSoundTest, AKindWithNoEntryLeavesAPlayingSoundAlone) {
    sounds->PlaySound(SoundType::Notification);
    step(2);
    const float played = source->playTime();
    ASSERT_GT(played, 0);
    // These kinds have no entry in the table. No frame passes inside the loop, so the play time
    // must stay the same.
    for (SoundType missing : {SoundType::NpcTalk, SoundType::Buy, SoundType::Select, SoundType::Success}) {
        sounds->PlaySound(missing);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->clip, AudioClip::named("Notification"));
        EXPECT_FLOAT_EQ(source->playTime(), played);
    }
}

TEST_F(NotificationSoundTest, ClickPlaysTheClickSoundAndTheGameManagerForwardsByKind) {
    sounds->Click();
    EXPECT_EQ(source->clip, AudioClip::named("Click"));

    // The manager is made without a link to the player, so its first call leaves the Click from
    // above on the source; it forwards once TheSoundMan is set.
    auto* gm = make("GameManager")->addComponent<game::GameManager>();
    gm->PlaySound(SoundType::Error);
    EXPECT_EQ(source->clip, AudioClip::named("Click")) << "no sound player in the registry: nothing plays";
    gm->TheSoundMan = sounds;
    gm->PlaySound(SoundType::Error);
    EXPECT_EQ(source->clip, AudioClip::named("Error"));
}

TEST_F(NotificationSoundTest, EntriesThatAreGoneAndAPlayerWithoutASourceAreSkipped) {
    // The test leaves the dead entry in the list, so the search has to pass over it to reach
    // "Pop". The step lets the destruction take effect first.
    World::instance().destroy(&sounds->TheSounds[0]->object());
    step();
    sounds->PlaySound(SoundType::Click);
    EXPECT_EQ(source->clip, AudioClip::named("Pop")) << "the next Click entry is the first one left";

    auto* silent = make("Silent")->addComponent<NotificationSound>();
    // This list also begins with the destroyed entry, and the clip on the first player must stay
    // as it was.
    silent->TheSounds = sounds->TheSounds;
    silent->PlaySound(SoundType::Error);  // no audio source on its object: nothing to play on
    EXPECT_EQ(source->clip, AudioClip::named("Pop"));
}

}  // namespace
