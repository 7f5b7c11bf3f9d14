/*
 * Checks that leases of a list type nest: each depth gets a list of its own, and a later lease at
 * the same depth gets that very list back with its contents still in it. Comparing the addresses
 * behind the leases over two rounds shows the reuse.
 */
#include "platform/scene/NestedList.h"

#include <gmock/gmock.h>

#include <string>

using namespace platform;

namespace {

TEST(NestedList, EachDepthHasItsOwnListKeptForTheNextLeaseAtThatDepth) {
    // A type of its own, so that no other user's leases share these lists.
    struct Item {
        std::string name;
    };
    const std::vector<Item>* outerList = nullptr;
    const std::vector<Item>* innerList = nullptr;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        NestedList<Item> outer;
        (*outer).assign({{"a"}, {"b"}});
        {
            NestedList<Item> inner;
            EXPECT_NE(&*inner, &*outer) << "a nested lease does not write into the one it runs inside";
            (*inner).assign({{"c"}, {"d"}, {"e"}});
            if (round == 0) innerList = &*inner;
            EXPECT_EQ(&*inner, innerList) << "the same depth gets the same list back";
        }
        ASSERT_EQ((*outer).size(), 2u);
        EXPECT_EQ((*outer)[1].name, "b") << "the inner lease left the outer list alone";
        if (round == 0) outerList = &*outer;
        EXPECT_EQ(&*outer, outerList);
    }
    // The outer lease ended with the loop, so this one is again at the first depth and finds "a"
    // and "b".
    NestedList<Item> again;
    EXPECT_EQ((*again).size(), 2u) << "what the last lease left is there for the caller to clear or reuse";
}

}  // namespace
