// Portal doors: a character touching one is moved to the other, both refuse for 3 s after, a hidden
// door refuses, and only the user's character takes the follow camera along.

#include "platform/physics/BoxCollider.h"
#include "progression/Portal_Door.h"
#include "support/GameFixture.h"

using namespace platform;
using game::Portal_Door;

namespace {

// Two doors that name each other as destination; the front one also lists the back one as a
// sibling. The pad with the collider hangs under a holder object, so a test can hide a door by
// switching its holder off while the door's own object stays active.
class Portals : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        build();
        front = door("Front", {10, 0, 0});
        back = door("Back", {-10, 0, 5});
        front->TargetDestination = back;
        back->TargetDestination = front;
        front->SiblingPortals = {back};
        step();
    }
    Portal_Door* door(const char* name, Vec3 at) {
        SceneObject* o = make(name);
        o->setPosition(at);
        auto* d = o->addComponent<Portal_Door>();
        SceneObject* holder = make("Holder", o);
        d->Holder = holder;
        SceneObject* pad = make("Pad", holder);
        pad->setLocalScale({1.6f, 0.04f, 1.6f});
        pad->addComponent<BoxCollider>();
        return d;
    }
    game::Player* worker() {
        SceneObject* body = make("Worker");
        body->setPosition({0, 0, -20});
        auto* npc = body->addComponent<game::Player>();
        npc->type = game::Type::Npc;
        return npc;
    }
    // Landing point of a traveller sent to this door: 0.1 above the door's origin. The tests tell
    // a move from a refusal by the distance to it.
    Vec3 at(const Portal_Door* d) const { return d->object().position() + Vec3(0, 0.1f, 0); }

    Portal_Door* front = nullptr;
    Portal_Door* back = nullptr;
};

TEST_F(Portals, StandingOnADoorsPadMovesThePlayerAndTheCameraToTheOtherDoor) {
    press();
    player->object().setPosition({10, 0.05f, 0});
    step(3);
    EXPECT_NEAR(math::Distance(player->object().position(), at(back)), 0, 0.2f);
    EXPECT_NEAR(math::Distance(cam->object().position(), back->object().position()), 0, 0.5f);
}

TEST_F(Portals, AfterAMoveBothDoorsRefuseForThreeSeconds) {
    struct Case {
        float wait;
        bool throughBack;
        bool moves;
    };
    // The waits lie on either side of the 3 s limit: at 60 frames a second 2.9 s is 174 frames and
    // 3.1 s is 186, against 180. Each wait is tried through both doors, because one move must hold
    // back the pair.
    const Case cases[] = {{2.9f, true, false}, {2.9f, false, false}, {3.1f, true, true}, {3.1f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wait) + (c.throughBack ? " back" : " front"));
        // Clears the cool-down left by the case before; otherwise the opening move could be
        // refused and the assertion after it would fail.
        front->UsedTimestamp = back->UsedTimestamp = 0;
        front->Teleport(&player->object());
        ASSERT_NEAR(math::Distance(player->object().position(), at(back)), 0, 1e-3);
        // Off the pads, so that only the calls below use the doors.
        player->object().setPosition({0, 0, -30});
        step(static_cast<int>(c.wait * 60));
        Portal_Door* d = c.throughBack ? back : front;
        d->Teleport(&player->object());
        EXPECT_EQ(math::Distance(player->object().position(), at(d->TargetDestination.get())) < 1e-3f,
                  c.moves);
        player->object().setPosition({0, 0, -30});
        step();
    }
}

TEST_F(Portals, AWorkerGoesThroughButLeavesTheCameraAndAHiddenDoorRefusesEveryone) {
    game::Player* npc = worker();
    step();
    // No frame runs between this reading and the comparison, so a difference could come only from
    // the Teleport call itself.
    const Vec3 view = cam->object().position();
    front->Teleport(&npc->object());
    EXPECT_NEAR(math::Distance(npc->object().position(), at(back)), 0, 1e-3);
    EXPECT_EQ(cam->object().position(), view);
    EXPECT_FLOAT_EQ(back->TheT, back->MaxTime) << "the target door restarts its cool-down";

    // 200 frames are about 3.3 s, past the cool-down, which leaves the hidden holder as the reason
    // for the refusal below.
    step(200);
    back->Holder->setActive(false);
    const Vec3 stays = npc->object().position();
    back->Teleport(&npc->object());
    EXPECT_EQ(npc->object().position(), stays);
}

}  // namespace
