// A customer's own visit: its look, the cup it is handed, and the icons over its head.

#include "customers/QueueFixture.h"

#include "platform/math/Random.h"

using namespace platform;
using game::Emotion;

namespace {

// Adds one shortcut to the queue scene. The test of the looks does not use it, because it has to
// change the customer before the first frame.
class TheNpcTest : public testing_support::QueueFixture {
protected:
    // The step after the fetch gives the customer its first frame, so its look, hands and icons
    // are ready when a test reads them.
    SceneObject* Customer() {
        SceneObject* npc = pools->GetNpc(nullptr);
        step();
        return npc;
    }
};

TEST_F(TheNpcTest, EachPooledCustomerKeepsTheOneLookItWasGivenAtStart) {
    SceneObject* npc = pools->GetNpc(nullptr);
    game::TheNpc* visit = Visit(npc);
    // The extra looks go in before the first step, because the choice is expected to be made by
    // the end of it. Each has its own Animator, so comparing pointers tells which look Anim was
    // taken from.
    for (int i = 1; i < 4; ++i) {
        SceneObject* look = make("Look" + std::to_string(i), npc);
        look->addComponent<Animator>();
        visit->Characters.push_back(look->ref());
    }
    step();
    // Returns how many looks are active and the index of the last active one. With none active it
    // gives 0 and -1, so the count is asserted before the index is used.
    auto active = [&] {
        int count = 0, which = -1;
        for (size_t i = 0; i < visit->Characters.size(); ++i)
            if (visit->Characters[i]->activeSelf()) ++count, which = static_cast<int>(i);
        return std::pair{count, which};
    };
    const auto [count, chosen] = active();
    ASSERT_EQ(count, 1);
    EXPECT_EQ(visit->Anim.get(), visit->Characters[static_cast<size_t>(chosen)]->getComponent<Animator>());
    // Hiding the customer frees it for the pool. The next fetch has to return the same object, or
    // the second count would describe another customer.
    npc->setActive(false);
    ASSERT_EQ(pools->GetNpc(nullptr), npc);
    step();
    EXPECT_EQ(active(), std::pair(1, chosen)) << "the look is chosen once, not per visit";
}

TEST_F(TheNpcTest, AHandedCupIsToppedUpToAFullCupWithAStrawAndAFullOneIsLeftAlone) {
    struct Case {
        float amount;
        game::Step step;
    };
    // Both cups end with an Amount of 1.0, so ActiveStep is what tells the cases apart: the cup at
    // 0.5 moves on to Straw, the one at 1.0 stays at Fill.
    for (Case c : {Case{0.5f, game::Step::Straw}, Case{1.0f, game::Step::Fill}}) {
        SCOPED_TRACE(c.amount);
        SceneObject* npc = Customer();
        SceneObject* cup = CupWith(c.amount);
        Visit(npc)->AddCup(cup);
        EXPECT_EQ(Visit(npc)->TheCup.get(), cup);
        EXPECT_EQ(cup->parent(), Visit(npc)->Hands.get());
        EXPECT_EQ(cup->localPosition(), Vec3(0));
        EXPECT_FLOAT_EQ(cup->getComponent<game::Tank>()->Amount, 1.0f);
        EXPECT_EQ(cup->getComponent<game::TheItem>()->ActiveStep, c.step);
        EXPECT_TRUE(Visit(npc)->Anim->getComponent<game::IKControl>()->enabled()) << "the hands hold it";
    }
}

TEST_F(TheNpcTest, AnEmotionStillPlayingIsNotRestartedAndAFinishedOneIs) {
    SceneObject* npc = Customer();
    Emotion* icons = Visit(npc)->TheEmotion.get();
    icons->ShowEmotion(Emotion::TheEmotion::Happy);
    EXPECT_EQ(Shown(npc), std::vector{Emotion::TheEmotion::Happy});
    // Ten frames fall within the emotion's run, so the repeated call leaves enables at 1. After
    // 120 more it has finished, and the same call raises enables to 2.
    step(10);
    icons->ShowEmotion(Emotion::TheEmotion::Happy);
    EXPECT_EQ(Counted(npc, Emotion::TheEmotion::Happy)->enables, 1) << "left running";
    step(2 * 60);
    icons->ShowEmotion(Emotion::TheEmotion::Happy);
    EXPECT_EQ(Counted(npc, Emotion::TheEmotion::Happy)->enables, 2) << "started again";
    // Happy was restarted just above and is still playing, so Cry has to replace a running
    // emotion.
    icons->ShowEmotion(Emotion::TheEmotion::Cry);
    EXPECT_EQ(Shown(npc), std::vector{Emotion::TheEmotion::Cry}) << "one kind at a time";
    icons->StopEmotions();
    EXPECT_TRUE(Shown(npc).empty());
}

TEST_F(TheNpcTest, EveryEntryOfTheShownEmotionShows) {
    SceneObject* npc = Customer();
    Emotion* icons = Visit(npc)->TheEmotion.get();
    // The second Sad entry starts hidden, so it can only be listed as shown if ShowEmotion turned
    // it on.
    SceneObject* extra = make("SecondSad", &icons->object());
    extra->setActive(false);
    icons->TheData.push_back({Emotion::TheEmotion::Sad, extra->ref()});
    icons->ShowEmotion(Emotion::TheEmotion::Sad);
    EXPECT_EQ(Shown(npc), (std::vector{Emotion::TheEmotion::Sad, Emotion::TheEmotion::Sad}));
}

}  // namespace
