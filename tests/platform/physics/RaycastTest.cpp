#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

#include <gmock/gmock.h>

using namespace platform;
using testing_support::PhysicsFixture;

namespace {

constexpr float kMillimetre = 1e-3f;
constexpr int kPadLayer = 8;
const Vec3 kDown{0, -1, 0};

class Raycast : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        floorBox = floor();
        // A thin pad on the floor, on its own layer: top at y = 0.1.
        pad = block("Pad", {2, 0.05f, 3}, {2, 0.1f, 2}, kPadLayer);
    }
    BoxCollider* floorBox = nullptr;
    BoxCollider* pad = nullptr;

    // Name of the first object hit straight down from (x, 1, z), or "" for none.
    static std::string downHit(float x, float z, LayerMask mask = kAllLayers,
                               const Collider* ignore = nullptr) {
        RaycastHit hit;
        if (!physics().raycast({x, 1, z}, kDown, 2, hit, mask, ignore)) return "";
        return hit.object().name();
    }
};

TEST_F(Raycast, ADownRayFindsThePadOrTheFloorByMask) {
    struct Case {
        float x, z;
        LayerMask mask;
        const char* expected;
    };
    const Case cases[] = {
        {2, 3, kAllLayers, "Pad"},
        {2, 3, layerBit(0), "Floor"},
        {2, 3, layerBit(kPadLayer), "Pad"},
        {2, 3, layerBit(1) | layerBit(9), ""},
        {2, 3, 0, ""},
        {-2, -3, kAllLayers, "Floor"},
        {-2, -3, layerBit(kPadLayer), ""},
        {2.95f, 3.95f, kAllLayers, "Pad"},    // just inside the pad's corner
        {3.05f, 3.95f, kAllLayers, "Floor"},  // just outside it
    };
    for (const Case& c : cases)
        EXPECT_EQ(downHit(c.x, c.z, c.mask), c.expected) << "at " << c.x << ", " << c.z << " mask " << c.mask;
}

TEST_F(Raycast, DownRaysMeetBoxTopsToTheMillimetre) {
    // Box tops of several sizes and heights, away from the origin where single precision is coarser.
    struct Case {
        Vec3 center, size;
    };
    const Case cases[] = {
        {{37.3f, 0.25f, -12.9f}, {0.6f, 0.5f, 0.6f}},
        {{-18.1f, 0.85f, 19.4f}, {3, 1.7f, 0.4f}},
        {{5.5f, 0.011f, 5.5f}, {1, 0.022f, 1}},
        {{0.3f, 2.5f, -0.7f}, {10, 5, 10}},
    };
    for (const Case& c : cases) {
        block("Top", c.center, c.size, 3);
        const float top = c.center.y + c.size.y / 2;
        for (Vec2 offset : {Vec2{0, 0}, Vec2{0.2f, -0.1f}, Vec2{-0.25f, 0.15f}}) {
            const Vec3 origin{c.center.x + offset.x * c.size.x, 10, c.center.z + offset.y * c.size.z};
            RaycastHit hit;
            ASSERT_TRUE(physics().raycast(origin, kDown, 20, hit, layerBit(3)));
            EXPECT_NEAR(hit.point.y, top, kMillimetre) << "box at " << c.center.x;
            EXPECT_NEAR(hit.distance, 10 - top, kMillimetre);
            EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
            EXPECT_NEAR(hit.point.x, origin.x, 1e-4f);
        }
    }
}

TEST_F(Raycast, AHitNamesTheColliderThePointTheNormalAndTheDistance) {
    RaycastHit hit;
    // Sideways into the pad's edge, through a non-unit direction.
    ASSERT_TRUE(physics().raycast({-1, 0.05f, 3}, {5, 0, 0}, 10, hit));
    EXPECT_EQ(hit.collider, pad);
    EXPECT_EQ(&hit.object(), &pad->object());
    EXPECT_NEAR(hit.point.x, 1, kMillimetre);
    EXPECT_NEAR(hit.point.y, 0.05f, kMillimetre);
    EXPECT_NEAR(hit.distance, 2, kMillimetre);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
}

TEST_F(Raycast, LengthAndDirectionLimitTheRay) {
    RaycastHit hit;
    EXPECT_FALSE(physics().raycast({2, 1, 3}, kDown, 0.85f, hit));  // pad top is 0.9 away
    EXPECT_TRUE(physics().raycast({2, 1, 3}, kDown, 0.95f, hit));
    EXPECT_FALSE(physics().raycast({2, 1, 3}, {0, 1, 0}, 100, hit));
    EXPECT_FALSE(physics().raycast({2, 1, 3}, {0, 0, 0}, 100, hit));
    EXPECT_FALSE(physics().raycast({2, 1, 3}, kDown, 0, hit));
    EXPECT_FALSE(physics().raycast({2, 1, 3}, kDown, -1, hit));
    EXPECT_TRUE(physics().raycast({2, 1, 3}, kDown, std::numeric_limits<float>::infinity(), hit));
    EXPECT_NEAR(hit.distance, 0.9f, kMillimetre);
}

TEST_F(Raycast, AllHitsComeNearestFirst) {
    // Three posts in a row ahead of the origin, created out of order, one on another layer.
    block("Far", {0, 1, 9}, {1, 2, 1});
    block("Near", {0, 1, 3}, {1, 2, 1});
    block("Middle", {0, 1, 6}, {1, 2, 1}, 5);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.object().name());
        return out;
    };
    std::vector<RaycastHit> hits = physics().raycastAll({0, 1, 0}, {0, 0, 1}, 20);
    ASSERT_THAT(names(hits), ::testing::ElementsAre("Near", "Middle", "Far"));
    EXPECT_NEAR(hits[0].distance, 2.5f, kMillimetre);
    EXPECT_NEAR(hits[1].distance, 5.5f, kMillimetre);
    EXPECT_NEAR(hits[2].distance, 8.5f, kMillimetre);
    EXPECT_NEAR(hits[1].point.z, 5.5f, kMillimetre);
    EXPECT_NEAR(hits[1].normal.z, -1, 1e-4f);

    EXPECT_THAT(names(physics().raycastAll({0, 1, 0}, {0, 0, 1}, 20, ~layerBit(5))),
                ::testing::ElementsAre("Near", "Far"));
    EXPECT_THAT(names(physics().raycastAll({0, 1, 0}, {0, 0, 1}, 6)),
                ::testing::ElementsAre("Near", "Middle"));
    // The floor under the ray's path is along it, not across it: a ray down meets the pad, then the
    // floor below it.
    EXPECT_THAT(names(physics().raycastAll({2, 1, 3}, kDown, 5)), ::testing::ElementsAre("Pad", "Floor"));

    // The list is reused and cleared.
    EXPECT_EQ(physics().raycastAll({0, 1, 0}, {0, 0, -1}, 20, hits), 0u);
    EXPECT_TRUE(hits.empty());
}

TEST_F(Raycast, SwitchedOffDestroyedAndInactiveCollidersAreNotSeen) {
    ASSERT_EQ(downHit(2, 3), "Pad");
    pad->setEnabled(false);
    EXPECT_EQ(downHit(2, 3), "Floor");
    pad->setEnabled(true);
    EXPECT_EQ(downHit(2, 3), "Pad");

    pad->object().setActive(false);
    EXPECT_EQ(downHit(2, 3), "Floor");
    pad->object().setActive(true);
    EXPECT_EQ(downHit(2, 3), "Pad");

    // Under an inactive parent.
    SceneObject* group = make("Group");
    pad->object().setParent(group);
    group->setActive(false);
    EXPECT_EQ(downHit(2, 3), "Floor");
    group->setActive(true);
    EXPECT_EQ(downHit(2, 3), "Pad");

    // Destroyed: gone at once, though freed only at the end of the frame.
    world().destroy(&pad->object());
    EXPECT_EQ(downHit(2, 3), "Floor");
    step();
    EXPECT_EQ(downHit(2, 3), "Floor");
    EXPECT_EQ(physics().colliderCount(), 1u);
}

TEST_F(Raycast, ARayDoesNotSeeAShapeItStartsIn) {
    block("Crate", {-6, 1, 0}, {2, 2, 2});  // top at 2
    struct Case {
        float startHeight;
        const char* expected;
        float distance;
    };
    const Case cases[] = {
        {1.0f, "Floor", 1},        {1.9f, "Floor", 1.9f},   {1.999f, "Floor", 1.999f},
        {2.0f, "Floor", 2},  // on the surface counts as inside
        {2.005f, "Crate", 0.005f}, {2.02f, "Crate", 0.02f}, {3, "Crate", 1},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(physics().raycast({-6, c.startHeight, 0.3f}, kDown, 5, hit)) << c.startHeight;
        EXPECT_EQ(hit.object().name(), c.expected) << c.startHeight;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.startHeight;
        std::vector<RaycastHit> all;
        physics().raycastAll({-6, c.startHeight, 0.3f}, kDown, 5, all);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().object().name(), c.expected) << c.startHeight;
    }
}

TEST_F(Raycast, RaysSeeTriggersAndCanIgnoreOneCollider) {
    pad->isTrigger = true;
    pad->refresh();
    EXPECT_EQ(downHit(2, 3), "Pad");
    EXPECT_EQ(downHit(2, 3, kAllLayers, pad), "Floor");
    EXPECT_EQ(downHit(2, 3, kAllLayers, floorBox), "Pad");
    EXPECT_EQ(downHit(-2, -3, kAllLayers, floorBox), "");
}

TEST_F(Raycast, AGroundRayFromACharactersFeetIgnoresItsOwnMover) {
    Character c = character({2, 0.12f, 3});
    RaycastHit hit;
    // Everyone else's rays meet the capsule: its top is 2 above the feet.
    ASSERT_TRUE(physics().raycast({2, 5, 3}, kDown, 10, hit));
    EXPECT_EQ(hit.collider, c.mover);
    EXPECT_NEAR(hit.point.y, 2.12f, kMillimetre);
    ASSERT_TRUE(physics().raycast({2, 5, 3}, kDown, 10, hit, kAllLayers, c.mover));
    EXPECT_EQ(hit.collider, pad);

    // The character's own ground ray starts at its feet, on the capsule's bottom.
    ASSERT_TRUE(physics().raycast(c.object->position(), kDown, 1, hit, kAllLayers, c.mover));
    EXPECT_EQ(hit.collider, pad);
    EXPECT_NEAR(hit.distance, 0.02f, kMillimetre);
}

TEST_F(Raycast, SpheresAndCapsulesAreHitWhereTheirSurfaceIs) {
    SceneObject* ball = make("Ball");
    ball->setPosition({-5, 2, 0});
    ball->addComponent<SphereCollider>()->radius = 0.75f;
    SceneObject* log = make("Log");
    log->setPosition({5, 1, 0});
    auto* capsule = log->addComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 3;
    capsule->direction = CapsuleCollider::Direction::X;

    RaycastHit hit;
    ASSERT_TRUE(physics().raycast({-5, 10, 0}, kDown, 20, hit));
    EXPECT_EQ(&hit.object(), ball);
    EXPECT_NEAR(hit.point.y, 2.75f, kMillimetre);
    // Along the log's axis from its end, and down onto its middle.
    ASSERT_TRUE(physics().raycast({10, 1, 0}, {-1, 0, 0}, 20, hit));
    EXPECT_EQ(&hit.object(), log);
    EXPECT_NEAR(hit.point.x, 6.5f, kMillimetre);
    ASSERT_TRUE(physics().raycast({5.5f, 10, 0}, kDown, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.25f, kMillimetre);
    // Beside the log, the floor.
    ASSERT_TRUE(physics().raycast({5, 10, 0.3f}, kDown, 20, hit));
    EXPECT_EQ(&hit.object(), &floorBox->object());
}

}  // namespace
