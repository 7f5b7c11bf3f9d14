/*
 * Checks that a gift keeps its progress and its done flag under keys built from its sibling index,
 * and that its header follows its task type. The fixture already holds two gifts, so one added
 * here lands at index 2 and uses the GiftTask2 keys.
 */
#include "meta/TasksFixture.h"
#include "platform/log/Log.h"

using namespace platform;
using game::TaskType;

namespace {

using Gifts = testing_support::TasksFixture;

TEST_F(Gifts, AGiftSavesUnderItsPlaceAmongItsSiblingsAndNamesItsKind) {
    const struct {
        TaskType type;
        const char* header;
    } cases[] = {
        {TaskType::CarryCups, "CARRY CUPS"},
        {TaskType::Sell, "SELL CUPS"},
        {TaskType::CarryCrate, "CARRY CRATE"},
        {TaskType::HireWorker, "TheTask"},
    };
    // Written before a gift exists, because the value is read when the gift starts.
    Prefs::setFloat("GiftTask2Amount", 6);
    for (const auto& c : cases) {
        game::Challenge_Gift* third = addGift("Third", c.type, 10, 100);
        step();
        ASSERT_EQ(third->object().siblingIndex(), 2);
        EXPECT_EQ(third->HeaderText->text(), c.header);
        EXPECT_EQ(third->TaskText->text(), "6/10") << "the saved progress is read at start";
        // The old gift has to leave the row first, or the next one would land at index 3.
        world().destroy(&third->object());
        step();
    }

    game::Challenge_Gift* third = addGift("Third", TaskType::CarryCrate, 10, 100);
    step();
    Log::Capture log;
    third->AddChallenge(3);
    EXPECT_FLOAT_EQ(Prefs::getFloat("GiftTask2Amount"), 9);
    EXPECT_EQ(third->TaskText->text(), "9/10");
    EXPECT_TRUE(log.contains("Add3"));
    third->Collected();
    EXPECT_EQ(Prefs::getInt("GiftTask2Done"), 1);
    EXPECT_FALSE(third->object().activeSelf());
}

}  // namespace
