// The hired cashier: it works its gauge first, keeps the counter selling as a person from the first
// full frame on, does nothing more under no selling point, and bows at every sale.

#include "customers/CustomersFixture.h"

#include "platform/anim/Animator.h"
#include "workers/SellHelper.h"

#include <gtest/gtest.h>

using namespace platform;
using game::SellHelper;

namespace {

class Cashiers : public testing_support::CustomersFixture {
protected:
    // A cashier working a half-second gauge under `point`, with a bow that ends by itself.
    SellHelper* Cashier(SceneObject* point) {
        SceneObject* body = make("Cashier");
        auto* cashier = body->addComponent<SellHelper>();
        cashier->TheTimer = make("CashierGauge", point)->addComponent<game::Timer>();
        cashier->TheTimer->MaxTime = 0.5f;
        cashier->TheTimer->AutoReset = false;
        cashier->Anim = make("Model", body)->addComponent<Animator>();
        AnimatorLayer layer;
        layer.transitions = {{"Bow", "Idle", "V", AnimCondition::After, 1.5f}};
        cashier->Anim->layers = {layer};
        return cashier;
    }
    bool Selling() const { return counter->SellingTimestamp > Clock::instance().time(); }
    bool PersonSelling() const { return counter->playersellingtimestamp > Clock::instance().time(); }
};

TEST_F(Cashiers, TheCounterIsNotSellingWhileTheGaugeFillsAndSellsAsAPersonFromTheFirstFullFrame) {
    BuildCounter(1, 8);
    SellHelper* cashier = Cashier(&counter->object());
    Buyer();
    // Thirty frames of work fill the half-second gauge.
    for (int frame = 1; frame < 30; ++frame) {
        Frame(false);
        ASSERT_FALSE(Selling()) << frame;
    }
    EXPECT_FALSE(cashier->TheTimer->IsFilled());
    Frame(false);
    EXPECT_TRUE(cashier->TheTimer->IsFilled());
    EXPECT_TRUE(Selling());
    EXPECT_TRUE(PersonSelling());
    for (int frame = 0; frame < 120; ++frame) {
        Frame(false);
        ASSERT_TRUE(Selling()) << frame;
    }
    EXPECT_EQ(sales, 1) << "the counter's own rules made the sale";
}

TEST_F(Cashiers, UnderNoSellingPointItOnlyFillsItsGauge) {
    BuildCounter(1, 8);
    SceneObject* elsewhere = make("Elsewhere");
    SellHelper* cashier = Cashier(elsewhere);
    Buyer();
    step();
    Frames(120, false);
    EXPECT_TRUE(cashier->TheTimer->IsFilled());
    EXPECT_FALSE(Selling());
    EXPECT_EQ(sales, 0);
}

TEST_F(Cashiers, EverySaleWiredToItMakesItBow) {
    BuildCounter(3, 12);
    SellHelper* cashier = Cashier(&counter->object());
    counter->TheSellAction.addListener([cashier] { cashier->SellAction(); });
    step();
    int bows = 0;
    for (int sale = 0; sale < 3; ++sale) {
        Buyer();
        const int before = sales;
        ASSERT_GE(
            [&] {
                for (int frame = 0; frame < 600; ++frame) {
                    if (sales > before) return frame;
                    Frame(false);
                }
                return -1;
            }(),
            0);
        step();  // the bow shows in the next pass
        EXPECT_TRUE(cashier->Anim->isInState("Bow"));
        ++bows;
        counter->RemoveCustomer();
        Frames(120, false);
        EXPECT_TRUE(cashier->Anim->isInState("Idle")) << "one bow, then upright again";
    }
    EXPECT_EQ(bows, 3);
}

}  // namespace
