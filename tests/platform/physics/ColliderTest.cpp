/*
 * Checks what colliders look like to ray queries, mostly by dropping a ray from y = 50 and reading
 * the height of the first surface. Tests change a transform, a shape field or a layer and then ask
 * at different moments, since these don't count at the same time. A moved, turned or scaled object
 * is met at its new pose by the very next query, while a field written on a resting collider waits
 * for refresh() or the next step. The counters of the physics world show which colliders have
 * joined it and how often they were brought up to date.
 */
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeInfo.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

using namespace platform;
using testing_support::PhysicsFixture;

namespace {

constexpr float kMillimetre = 1e-3f;
const Vec3 kDown{0, -1, 0};

class Colliders : public PhysicsFixture {
protected:
    // Height of the first surface straight down from (x, 50, z), or -100 for none.
    static float surfaceAt(float x, float z) {
        RaycastHit hit;
        // The ray is 100 long and ends at y = -50, so -100 can't be mistaken for a real surface.
        return physics().raycast({x, 50, z}, kDown, 100, hit) ? hit.point.y : -100.0f;
    }
};

TEST_F(Colliders, EveryShapeIsAColliderToLookupsAndToTheRegistry) {
    const TypeInfo* base = TypeRegistry::instance().find("Collider");
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->create) << "the base is abstract";
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterMover"}) {
        const TypeInfo* t = TypeRegistry::instance().find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->isA(*base)) << name;
        EXPECT_TRUE(t->create) << name;
        // These fields are shared by all colliders and must be found through each shape's own
        // type.
        for (const char* field : {"center", "isTrigger", "onEnter", "onExit"})
            EXPECT_NE(t->findField(field), nullptr) << name << "." << field;
    }
    auto* capsule = TypeRegistry::instance().find("CapsuleCollider");
    for (const char* field : {"radius", "height", "direction"})
        EXPECT_NE(capsule->findField(field), nullptr) << field;
    EXPECT_NE(TypeRegistry::instance().find("BoxCollider")->findField("size"), nullptr);
    EXPECT_NE(TypeRegistry::instance().find("SphereCollider")->findField("radius"), nullptr);
    auto* mover = TypeRegistry::instance().find("CharacterMover");
    for (const char* field : {"radius", "height", "skinWidth", "stepOffset", "slopeLimit", "gravity"})
        EXPECT_NE(mover->findField(field), nullptr) << field;

    BoxCollider* box = block("Box", {0, 0, 0}, {1, 1, 1});
    SceneObject* ball = make("Ball");
    auto* sphere = ball->addComponent<SphereCollider>();
    SceneObject* pill = make("Pill");
    auto* capsuleCollider = pill->addComponent<CapsuleCollider>();
    Character c = character({5, 0, 5});
    // A collider on an inactive object: it must appear neither in the lookup nor in the count
    // below.
    SceneObject* hidden = make("Hidden");
    hidden->addComponent<BoxCollider>();
    hidden->setActive(false);

    EXPECT_EQ(ball->getComponent<Collider>(), sphere);
    EXPECT_EQ(c.object->getComponent<Collider>(), c.mover);
    // The order is checked too: the colliders come in the order their objects were made.
    EXPECT_THAT(world().findAll<Collider>(),
                ::testing::ElementsAre(box, sphere, capsuleCollider, static_cast<Collider*>(c.mover)));
    EXPECT_EQ(physics().colliderCount(), 4u);
}

TEST_F(Colliders, ATemplateCopyCarriesTheShapeAndJoinsTheWorld) {
    // Made under the templates' root, where a collider keeps its fields but can't be hit until a
    // copy is put into the scene.
    SceneObject* original = world().createObjectIn(&world().templates(), "Crate");
    auto* box = original->addComponent<BoxCollider>();
    box->size = {2, 4, 2};
    box->center = {0, 2, 0};
    box->isTrigger = true;
    EXPECT_EQ(physics().colliderCount(), 0u) << "templates are not in the world";

    SceneObject* copy = world().copy(*original, {10, 0, 0}, math::kIdentity);
    auto* copied = copy->getComponent<BoxCollider>();
    EXPECT_EQ(copied->size, Vec3(2, 4, 2));
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_TRUE(copied->isInWorld());
    // The centre is 2 up and half of the height 4 is 2, so the top is at 4 only if both fields
    // were copied. The default unit box would end at 0.5.
    EXPECT_NEAR(surfaceAt(10, 0), 4, kMillimetre);
}

TEST_F(Colliders, AColliderFollowsItsObjectWithinTheFrame) {
    BoxCollider* box = block("Box", {0, 0.5f, 0}, {1, 1, 1});
    ASSERT_NEAR(surfaceAt(0, 0), 1, kMillimetre);

    // Moved, then asked at once: no frame in between.
    box->object().setPosition({3, 0.5f, 0});
    EXPECT_NEAR(surfaceAt(3, 0), 1, kMillimetre);
    // The old place must be empty as well, or the collider would stand in both.
    EXPECT_EQ(surfaceAt(0, 0), -100);

    // Through a parent.
    SceneObject* cart = make("Cart");
    box->object().setParent(cart);
    cart->setPosition({0, 2, 0});
    // The cart was raised by 2, which takes the top from 1 to 3 although the box's own local
    // position wasn't written.
    EXPECT_NEAR(surfaceAt(3, 0), 3, kMillimetre);

    // Turned: a long box lying along x turns to lie along z.
    BoxCollider* plank = block("Plank", {-6, 0.25f, 0}, {4, 0.5f, 0.4f});
    // The plank covers x from -8 to -4 but only 0.2 to either side in z. The two rays, at x = -7.5
    // and at z = 1.5, therefore swap hit and miss when it turns by 90 degrees.
    EXPECT_NEAR(surfaceAt(-7.5f, 0), 0.5f, kMillimetre);
    EXPECT_EQ(surfaceAt(-6, 1.5f), -100);
    plank->object().setEulerAngles({0, 90, 0});
    EXPECT_EQ(surfaceAt(-7.5f, 0), -100);
    EXPECT_NEAR(surfaceAt(-6, 1.5f), 0.5f, kMillimetre);
}

TEST_F(Colliders, ScaleAppliesToTheShapeAndItsCentre) {
    BoxCollider* box = block("Box", {0, 0, 0}, {1, 1, 1});
    box->center = {0, 0.5f, 0};
    box->refresh();
    EXPECT_NEAR(surfaceAt(0, 0), 1, kMillimetre);
    box->object().setLocalScale({2, 3, 2});
    // The centre goes to 0.5 * 3 = 1.5 and the half height to 1.5, so the top is at 3. Scaling the
    // size alone would give 2.
    EXPECT_NEAR(surfaceAt(0, 0), 3, kMillimetre);
    EXPECT_NEAR(surfaceAt(0.9f, 0), 3, kMillimetre) << "twice as wide";

    // The scale of a parent counts too.
    SceneObject* parent = make("Parent");
    parent->setPosition({10, 0, 0});
    parent->setLocalScale({1, 2, 1});
    SceneObject* ballObject = make("Ball", parent);
    ballObject->setLocalPosition({0, 1, 0});
    ballObject->setLocalScale({1, 1, 0.5f});
    auto* ball = ballObject->addComponent<SphereCollider>();
    ball->radius = 0.5f;
    // Centre at 2; radius 0.5 × the largest world scale, 2.
    EXPECT_NEAR(surfaceAt(10, 0), 3, kMillimetre);

    SceneObject* pillObject = make("Pill");
    pillObject->setPosition({-10, 0, 0});
    pillObject->setLocalScale({2, 0.5f, 1});
    auto* pill = pillObject->addComponent<CapsuleCollider>();
    pill->radius = 0.5f;
    pill->height = 4;
    // Height 4 × 0.5 = 2, radius 0.5 × 2 = 1: no shorter than its diameter, so its top is at 1.
    EXPECT_NEAR(surfaceAt(-10, 0), 1, kMillimetre);
    // 0.9 from the centre a ball of radius 1 is still about 0.44 high; with the unscaled radius of
    // 0.5 the ray would miss.
    EXPECT_NEAR(surfaceAt(-10.9f, 0), std::sqrt(1 - 0.81f), kMillimetre);
}

TEST_F(Colliders, ShapeFieldsWrittenRightAfterAddingCountAtOnceLaterOnesAtTheNextStep) {
    SceneObject* o = make("Crate");
    auto* box = o->addComponent<BoxCollider>();  // switched on here, with the default unit size
    // Written after the collider was switched on, yet the first query already sees it: 6 / 2 = 3.
    // Code that adds a collider and then fills it in needs no refresh().
    box->size = {1, 6, 1};
    EXPECT_NEAR(surfaceAt(0, 0), 3, kMillimetre);

    step();
    box->size = {1, 2, 1};
    // A query alone doesn't read the fields of a resting collider again, so the old top stays
    // until the step.
    EXPECT_NEAR(surfaceAt(0, 0), 3, kMillimetre) << "not yet";
    step();
    EXPECT_NEAR(surfaceAt(0, 0), 1, kMillimetre);
    box->size = {1, 4, 1};
    box->refresh();
    EXPECT_NEAR(surfaceAt(0, 0), 2, kMillimetre);

    // A layer change counts at once.
    o->setLayer(7);
    RaycastHit hit;
    EXPECT_FALSE(physics().raycast({0, 50, 0}, kDown, 100, hit, layerBit(0)));
    EXPECT_TRUE(physics().raycast({0, 50, 0}, kDown, 100, hit, layerBit(7)));
}

TEST_F(Colliders, AColliderGrownWhereItStandsIsMetAcrossItsNewSize) {
    // Rays well outside the old size, inside the new one, once the collider has been in the world a
    // while at the same pose.
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> grow;
    };
    // Each case takes the half width from 0.5 to 2, by size, by radius or by scale, so the ray at
    // x = 1.5 misses before and hits after. How high it hits differs by case, so only the hit
    // itself is checked.
    const Case cases[] = {
        {"box",
         [](SceneObject& o) {
             o.getComponent<BoxCollider>()->size = {4, 1, 4};
         }},
        {"sphere", [](SceneObject& o) { o.getComponent<SphereCollider>()->radius = 2; }},
        {"scaled",
         [](SceneObject& o) {
             o.setLocalScale({4, 1, 4});
         }},
    };
    for (const Case& k : cases) {
        SceneObject* o = make(k.name);
        if (std::string(k.name) == "sphere")
            o->addComponent<SphereCollider>()->radius = 0.5f;
        else
            o->addComponent<BoxCollider>();
        step();
        o->setPosition({0, 0, 0});  // placed again where it stands
        step(3);
        EXPECT_EQ(surfaceAt(1.5f, 0), -100) << k.name;
        k.grow(*o);
        // Needed for the box and the sphere, whose fields would otherwise wait for the step.
        o->getComponent<Collider>()->refresh();
        EXPECT_GT(surfaceAt(1.5f, 0), -100) << k.name << " at once";
        // Asked again after a step, since the step must not bring the old bounds back.
        step();
        EXPECT_GT(surfaceAt(1.5f, 0), -100) << k.name << " a step later";
        world().destroy(o);
        step();
    }
}

TEST_F(Colliders, RestingCollidersAreNotCopiedAgainUntilTheirObjectMoves) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 50; ++i)
        boxes.push_back(block("Box", {float(i), 0, 0}, {0.5f, 0.5f, 0.5f}));
    boxes[20]->object().setLocalScale({2, 0.5f, 2});  // scaled ones rest as well
    SceneObject* bystander = make("Bystander");       // no collider
    step();
    // Taken after a step, so the work of placing the 50 boxes is already counted and whatever
    // comes on top was caused by the frames below.
    const uint64_t synced = physics().stats().syncs;

    for (int frame = 0; frame < 10; ++frame) {
        step();
        // Asks in every frame as well, because a query may also bring colliders up to date.
        surfaceAt(3, 0);
    }
    bystander->setPosition({1, 1, 1});  // something moved, but no collider
    surfaceAt(3, 0);
    EXPECT_EQ(physics().stats().syncs, synced);

    boxes[7]->object().setPosition({7, 1, 0});
    EXPECT_NEAR(surfaceAt(7, 0), 1.25f, kMillimetre);
    // One moved box costs one sync and leaves the other 49 alone. The query has already done it,
    // so the step that follows must not do it again.
    EXPECT_EQ(physics().stats().syncs, synced + 1);
    step();
    EXPECT_EQ(physics().stats().syncs, synced + 1);
}

TEST_F(Colliders, AClearedWorldLeavesTheCollisionWorldEmpty) {
    floor();
    character({0, 0, 0});
    ASSERT_EQ(physics().colliderCount(), 2u);
    // Clearing the scene must take the colliders out right away: the count and the ray are checked
    // without a step in between.
    world().clear();
    EXPECT_EQ(physics().colliderCount(), 0u);
    EXPECT_EQ(surfaceAt(0, 0), -100);
}

}  // namespace

TEST_F(Colliders, EveryShapeFieldWrittenWhileRestingCountsAtTheNextStep) {
    // Each field the shape is built from, written on a collider that has rested in the world a while,
    // without a refresh: the next step picks it up.
    struct Case {
        const char* name;
        std::function<Collider*(SceneObject&)> add;
        std::function<void(Collider&)> change;
        float x;  // where the ray comes down
        float before, after;
    };
    // The heights follow from the default shapes. A mover stands on its origin with its centre at
    // 1, so a height of 3 reaches 1 + 1.5 = 2.5. With radius 1, the ray at x = 0.7 meets its round
    // top at 1 + sqrt(1 - 0.49), about 1.71, where the narrower one was missed. A capsule of
    // height 2 and radius 0.5 has its top at 1 standing and at 0.5 lying along x.
    const Case cases[] = {
        {"box size", [](SceneObject& o) { return o.addComponent<BoxCollider>(); },
         [](Collider& c) { static_cast<BoxCollider&>(c).size.y = 3; }, 0, 0.5f, 1.5f},
        {"sphere radius", [](SceneObject& o) { return o.addComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1; }, 0, 0.5f, 1},
        {"capsule height", [](SceneObject& o) { return o.addComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 4; }, 0, 1, 2},
        {"capsule direction", [](SceneObject& o) { return o.addComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = CapsuleCollider::Direction::X; }, 0,
         1, 0.5f},
        {"capsule radius",
         [](SceneObject& o) {
             // Laid along x, so that its top is its radius. Standing at the default height of 2,
             // it would still end at 1 with the larger radius and the change wouldn't show.
             auto* c = o.addComponent<CapsuleCollider>();
             c->direction = CapsuleCollider::Direction::X;
             c->height = 4;
             return c;
         },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1; }, 0, 0.5f, 1},
        {"mover height", [](SceneObject& o) { return o.addComponent<CharacterMover>(); },
         [](Collider& c) { static_cast<CharacterMover&>(c).height = 3; }, 0, 2, 2.5f},
        {"mover radius", [](SceneObject& o) { return o.addComponent<CharacterMover>(); },
         [](Collider& c) { static_cast<CharacterMover&>(c).radius = 1; }, 0.7f, -100, 1.71f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneObject* o = make(k.name);
        Collider* c = k.add(*o);
        // Lets the collider rest first: fields written just after adding count at once and would
        // hide a missed update.
        step(3);
        EXPECT_NEAR(surfaceAt(k.x, 0), k.before, 1e-2f);
        k.change(*c);
        EXPECT_NEAR(surfaceAt(k.x, 0), k.before, 1e-2f) << "not yet";
        // No refresh() here: the step has to notice the changed field by itself.
        step();
        EXPECT_NEAR(surfaceAt(k.x, 0), k.after, 1e-2f);
        world().destroy(o);
        step();
    }
}
