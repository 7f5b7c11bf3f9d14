/*
 * Checks how an animator chooses states, keeps their time, poses a rig and bends limbs toward
 * goals. Most tests build a character from plain objects, set layers and parameters on its
 * animator, step the world and then read back the state or the positions of the parts. Three small
 * components act from inside the frame: one plays states, one reads them, one sets hand goals. The
 * later tests cover the bookkeeping behind this: ways out of a state, the registry of running
 * animators, and the rotations a rig keeps. Expected times assume frames of 1/60 s.
 */
#include "support/EngineFixture.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/reflect/CallbackList.h"

#include <gmock/gmock.h>

#include <functional>

using namespace platform;

namespace {

// A character of primitives: the parts under a root, every limb with two bones and an end marker.
struct Character {
    SceneObject* root;
    Animator* animator;
    // Goes through the animator's rig, not by object name, so it gives what the rig has bound;
    // that is nullptr for a part the rig did not find.
    SceneObject* part(RigPart p) const { return animator->rig().part(p); }
    // World position. The pointer is not checked, so the part must be bound.
    Vec3 at(RigPart p) const { return part(p)->position(); }
};

// At rest, with the root at the origin, the shoulders are at height 1.4 (body 1.0 plus 0.4), the
// elbows at 1.1 and the hands at 0.8; hips, knees and feet are at 0.9, 0.45 and 0. Many expected
// values below are built on these numbers, so changing an offset here shifts them.
Character MakeCharacter(const std::string& name = "Npc") {
    World& w = World::instance();
    SceneObject* root = w.createObject(name);
    SceneObject* body = w.createObject("Body", root);
    body->setLocalPosition({0, 1.0f, 0});
    w.createObject("Head", body)->setLocalPosition({0, 0.5f, 0});
    // Left is negative x: side -1 puts ArmL at x = -0.3, side 1 puts ArmR at 0.3.
    for (float side : {-1.0f, 1.0f}) {
        const char* s = side < 0 ? "L" : "R";
        SceneObject* arm = w.createObject(std::string("Arm") + s, body);
        arm->setLocalPosition({0.3f * side, 0.4f, 0});
        SceneObject* forearm = w.createObject(std::string("Forearm") + s, arm);
        forearm->setLocalPosition({0, -0.3f, 0});
        w.createObject(std::string("Hand") + s, forearm)->setLocalPosition({0, -0.3f, 0});
        SceneObject* leg = w.createObject(std::string("Leg") + s, root);
        leg->setLocalPosition({0.12f * side, 0.9f, 0});
        SceneObject* shin = w.createObject(std::string("Shin") + s, leg);
        shin->setLocalPosition({0, -0.45f, 0});
        w.createObject(std::string("Foot") + s, shin)->setLocalPosition({0, -0.45f, 0});
    }
    // Added after the parts, so the whole hierarchy already exists whenever the animator binds its
    // rig.
    auto* animator = root->addComponent<Animator>();
    return {root, animator};
}

AnimatorLayer LocomotionLayer() {
    AnimatorLayer layer;
    layer.defaultState = "Idle";
    // Both thresholds are 0.1 and both comparisons are strict, so at exactly 0.1 neither
    // transition holds and the layer stays in the state it is in.
    layer.transitions = {{"Idle", "Move", "V", AnimCondition::Greater, 0.1f},
                         {"Move", "Idle", "V", AnimCondition::Less, 0.1f}};
    return layer;
}

// The angle in degrees between a hanging limb and straight down.
float SwingFromDown(const Character& c, RigPart limb) {
    // A limb hangs along its own negative y axis.
    const Vec3 down = -c.part(limb)->up();
    // The dot product with (0, -1, 0) is just -down.y. For a limb swung 30 degrees down.y is about
    // -0.866, and acos(0.866) gives 30 back. The clamp matters because rounding can push the value
    // slightly past 1, where acos returns NaN. The result has no sign: forward and backward swings
    // count alike.
    return std::acos(math::Clamp(down.y * -1, -1, 1)) * math::kRadToDeg;
}

// Plays a state in its frame tick, and says what the animator answers right away.
class StatePlayer : public Component {
    ORBIT_COMPONENT(StatePlayer, Component)
public:
    void tick() override {
        // An empty state means do nothing, so a test can step frames before it gives the order.
        // Once set, the state is played again in every tick.
        if (!state.empty() && target) {
            target->play(state);
            seen = target->currentState();
        }
    }
    Ref<Animator> target;
    std::string state;
    std::string seen;
};
ORBIT_REGISTER(StatePlayer)

// Reads the state after the StatePlayer ticked, in the same frame.
class Watcher : public Component {
    ORBIT_COMPONENT(Watcher, Component)
public:
    void tick() override { seen = target ? target->currentState() : ""; }
    Ref<Animator> target;
    std::string seen;
};
ORBIT_REGISTER(Watcher)

// Sets hand goals in the animator's goal pass, as the game's IK control does.
class Reacher : public Component {
    ORBIT_COMPONENT(Reacher, Component)
public:
    void onAnimatorIk() override {
        // Counted before the animator is looked up, so the number tells how often the pass called
        // this component, whatever became of the goal.
        ++calls;
        if (auto* a = getComponent<Animator>()) a->setIkGoal(AvatarLimb::RightHand, goal, rotation, weight);
    }
    // In world space: the tests compare it directly with the hand's world position.
    Vec3 goal{0};
    Quat rotation = math::kIdentity;
    float weight = 1;
    int calls = 0;
};
ORBIT_REGISTER(Reacher)

using AnimatorTest = testing_support::EngineFixture;

TEST_F(AnimatorTest, TransitionsFollowTheParameterAndTheQueryNamesTheState) {
    Character c = MakeCharacter();
    c.animator->layers = {LocomotionLayer()};
    EXPECT_EQ(c.animator->currentState(), "Idle");
    step(3);
    EXPECT_EQ(c.animator->currentState(), "Idle");
    // The default state's clock starts at 0 and runs from the first step, so three frames give
    // 0.05 s.
    EXPECT_NEAR(c.animator->stateTime(), 3 / 60.0f, 1e-5f);

    c.animator->setFloat("V", 0.1f);  // not above the threshold
    step();
    EXPECT_EQ(c.animator->currentState(), "Idle");
    c.animator->setFloat("V", 0.5f);
    step();
    EXPECT_EQ(c.animator->currentState(), "Move");
    EXPECT_EQ(c.animator->stateTime(), 0.0f);  // entered in this pass
    step(2);
    EXPECT_NEAR(c.animator->stateTime(), 2 / 60.0f, 1e-5f);
    c.animator->setFloat("V", 0);
    step();
    EXPECT_TRUE(c.animator->isInState("Idle"));
}

TEST_F(AnimatorTest, AnAfterTransitionLeavesAPlayedStateOnceItsTimeIsUpWhateverTheParameters) {
    Character c = MakeCharacter();
    AnimatorLayer layer;
    // Half a second of its time at double speed: a quarter of a second of the clock.
    layer.states = {{"Bow", "", 2}};
    layer.transitions = {{"Bow", "Idle", "V", AnimCondition::After, 0.5f}};
    c.animator->layers = {layer};
    // A value well above 0.5, so comparing the parameter instead of the state's time would make
    // the transition hold too early.
    c.animator->setFloat("V", 7);
    step();
    EXPECT_EQ(c.animator->currentState(), "Idle") << "it holds only in the state it leaves";
    c.animator->play("Bow");
    // 14 frames at double speed are 14 / 60 * 2 = 0.467, still short of 0.5; two more make 0.533.
    // Frame 15 would land on 0.5 itself, where rounding decides, so it is not checked.
    step(14);
    EXPECT_EQ(c.animator->currentState(), "Bow");
    step(2);
    EXPECT_EQ(c.animator->currentState(), "Idle");
    // Idle's own time runs past 0.5 here, but the transition names Bow as its source and must stay
    // quiet.
    step(60);
    EXPECT_EQ(c.animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, APlayIsSeenInTheSameFrameAndReplayingTheStateDoesNotRestartIt) {
    Character c = MakeCharacter();
    auto* player = make("player")->addComponent<StatePlayer>();
    // The watcher has to tick after the player, or it would see the state of the frame before.
    auto* watcher = make("watcher")->addComponent<Watcher>();
    player->target = c.animator;
    watcher->target = c.animator;
    // The player has no state to play yet, so this frame passes without an order.
    step();
    player->state = "Sit";
    step();
    EXPECT_EQ(player->seen, "Sit");
    EXPECT_EQ(watcher->seen, "Sit");
    // One step above and nine here make ten frames since Sit was first played. A restart on each
    // repeated play would leave the time at 1/60.
    step(9);
    // Played again every frame, as an unhappy visitor plays "Sad": its time keeps running.
    EXPECT_NEAR(c.animator->stateTime(), 10 / 60.0f, 1e-5f);
    player->state = "Wave";
    step();
    EXPECT_EQ(c.animator->currentState(), "Wave");
    // A state played during a tick is already advanced by the same frame's pass, so it reads 1/60.
    // A state entered by a transition reads 0 after its first step, because the pass itself enters
    // it.
    EXPECT_NEAR(c.animator->stateTime(), 1 / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, ResetGoesBackToTheDefaultStateAndParameters) {
    Character c = MakeCharacter();
    c.animator->parameters = {{"V", 0.25f}, {"Mood", 3}};
    AnimatorLayer layer;
    layer.defaultState = "Rest";
    c.animator->layers = {layer};
    // Two declared parameters are changed and one undeclared one is added, since reset treats them
    // differently: declared ones return to their declared value, and the added one reads 0 again.
    c.animator->setFloat("V", 1);
    c.animator->setFloat("Mood", -1);
    c.animator->setFloat("Extra", 7);
    c.animator->play("Flash");
    // Lets the state's time run, so that the 0 expected after the reset proves something.
    step(5);
    c.animator->reset();
    // Read without a step in between: reset takes effect at once.
    EXPECT_EQ(c.animator->currentState(), "Rest");
    EXPECT_EQ(c.animator->stateTime(), 0.0f);
    EXPECT_EQ(c.animator->getFloat("V"), 0.25f);
    EXPECT_EQ(c.animator->getFloat("Mood"), 3.0f);
    EXPECT_EQ(c.animator->getFloat("Extra"), 0.0f);
}

TEST_F(AnimatorTest, CallbackListsPlayAStateByName) {
    Character c = MakeCharacter();
    CallbackList list;
    list.add(c.root->ref(), "Animator", "Play", CallbackArg::of(std::string("Bow")));
    // check answers with a message, and an empty one means the entry can be called.
    ASSERT_EQ(CallbackList::check(list.entries[0]), "");
    list.invoke();
    EXPECT_EQ(c.animator->currentState(), "Bow");
}

TEST_F(AnimatorTest, AStateWithoutAPoseLeavesTheRigAtRest) {
    Character c = MakeCharacter();
    // Walking first moves the parts away from rest, so the checks below show that the rig is put
    // back and not merely left untouched.
    c.animator->play("Walk");
    c.animator->setFloat("V", 1);
    step(7);
    // Capturing starts just before the state without a pose is played, so an empty log means that
    // such a state is accepted silently.
    Log::Capture log;
    c.animator->play("Juggling");
    step(3);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(c.part(RigPart::LegL)->localRotation(), math::kIdentity);
    EXPECT_EQ(c.part(RigPart::Body)->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(c.part(RigPart::ForearmR)->localRotation(), math::kIdentity);
    EXPECT_EQ(c.root->localScale(), Vec3(1));
}

TEST_F(AnimatorTest, StatesPoseTheRig) {
    struct Case {
        const char* state;
        float v;
        std::function<bool(const Character&)> posed;
        const char* what;
    };
    const float shoulderZ = 0;
    // The conditions are loose, as they describe a posture and not exact angles. Forward is
    // positive z. An arm is 0.6 long and each leg bone 0.45, so a limit such as 0.5 forward for a
    // hand asks for an almost level arm. An up().z above 0.35 for the head means a tilt of more
    // than about 20 degrees.
    const Case cases[] = {
        {"Waving", 0,
         [](const Character& c) { return c.at(RigPart::HandR).y > c.at(RigPart::ArmR).y + 0.3f; },
         "the right hand is up above the shoulder"},
        {"Sit", 0,
         [](const Character& c) {
             // A level thigh brings the knee close to 0.45 forward, and a hanging shin puts the
             // foot nearly 0.45 below it.
             return c.at(RigPart::ShinL).z > 0.4f && c.at(RigPart::FootL).y < c.at(RigPart::ShinL).y - 0.3f;
         },
         "thighs forward, shins down"},
        {"Bow", 0, [](const Character& c) { return c.at(RigPart::Head).z > 0.3f; }, "the head comes forward"},
        {"Carry", 0,
         [&](const Character& c) {
             return c.at(RigPart::HandL).z > shoulderZ + 0.4f && c.at(RigPart::HandR).z > shoulderZ + 0.4f;
         },
         "both hands held forward"},
        {"ZombieMove", 0.5f,
         [&](const Character& c) {
             return c.at(RigPart::HandL).z > 0.5f &&
                    std::fabs(c.at(RigPart::HandL).y - c.at(RigPart::ArmL).y) < 0.2f;
         },
         "arms straight out in front"},
        {"Drink", 0,
         [](const Character& c) { return c.at(RigPart::HandR).y > c.at(RigPart::ArmR).y - 0.15f; },
         "the cup hand up at the mouth"},
        {"Sad", 0, [](const Character& c) { return c.part(RigPart::Head)->up().z > 0.35f; },
         "the head hangs"},
        {"Punch", 0,
         [](const Character& c) { return std::max(c.at(RigPart::HandL).z, c.at(RigPart::HandR).z) > 0.3f; },
         "a fist out in front"},
        {"Idle", 0,
         [](const Character& c) { return glm::length(c.at(RigPart::HandR) - Vec3(0.3f, 0.8f, 0)) < 0.05f; },
         "hands hang nearly at rest"},
    };
    for (const Case& k : cases) {
        // Starts each case with a single character at rest. Pointers into the previous one must
        // not be used after this.
        world().clear();
        Character c = MakeCharacter();
        c.animator->play(k.state);
        c.animator->setFloat("V", k.v);
        step(18);  // a bow is deepest a second in; the others are posed from the start
        // Bow gets 18 + 42 = 60 frames, which is one second. The state is a char pointer, so it is
        // compared as a std::string to compare the text and not the addresses.
        step(k.state == std::string("Bow") ? 42 : 0);
        EXPECT_TRUE(k.posed(c)) << k.state << ": " << k.what << "; right hand at " << c.at(RigPart::HandR).x
                                << "," << c.at(RigPart::HandR).y << "," << c.at(RigPart::HandR).z;
    }
}

TEST_F(AnimatorTest, TheWalkSwingsWiderAsVGrows) {
    auto widest = [&](float v) {
        world().clear();
        Character c = MakeCharacter();
        c.animator->play("Move");
        c.animator->setFloat("V", v);
        float most = 0;
        // The widest angle over a second and a half is kept, because a single frame could catch
        // the leg as it passes through straight down.
        for (int i = 0; i < 90; ++i) {
            step();
            most = std::max(most, SwingFromDown(c, RigPart::LegL));
        }
        return most;
    };
    const float standing = widest(0), walking = widest(0.5f), running = widest(1);
    EXPECT_LT(standing, 1.0f);
    EXPECT_GT(walking, 20.0f);
    EXPECT_GT(running, walking + 10);
}

TEST_F(AnimatorTest, ALaterLayerPosesThePartsItTouchesOverTheEarlierOne) {
    Character c = MakeCharacter();
    AnimatorLayer upper;
    upper.defaultState = "Greet";
    // The state is called Greet but takes the pose Wave, so the query must answer with the state's
    // name and the arm must follow the pose's.
    upper.states = {{"Greet", "Wave", 1}};
    c.animator->layers = {LocomotionLayer(), upper};
    c.animator->setFloat("V", 1);
    float legSwing = 0;
    for (int i = 0; i < 30; ++i) {
        step();
        legSwing = std::max(legSwing, SwingFromDown(c, RigPart::LegR));
    }
    EXPECT_EQ(c.animator->currentState(0), "Move");
    EXPECT_EQ(c.animator->currentState(1), "Greet");
    // The wave leaves the legs alone, so the swing of the layer below has to show through.
    EXPECT_GT(legSwing, 20.0f);
    EXPECT_GT(c.at(RigPart::HandR).y, c.at(RigPart::ArmR).y + 0.3f);
}

TEST_F(AnimatorTest, InterfaceStatesPoseTheObjectAndRestPutsItBack) {
    SceneObject* gift = make("Gift");
    // Set before the animator is added, so 2 is the rest scale that the bounce works on.
    gift->setLocalScale(Vec3(2));
    auto* animator = gift->addComponent<Animator>();
    animator->play("Bounce");
    float biggest = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        biggest = std::max(biggest, gift->localScale().x);
    }
    EXPECT_GT(biggest, 2.2f);
    // The bounce multiplies the rest scale: at most 1.18 times 2, which is 2.36. The small
    // addition allows for rounding.
    EXPECT_LE(biggest, 2 * 1.18f + 1e-4f);
    animator->play("Rest");
    step();
    EXPECT_EQ(gift->localScale(), Vec3(2));
    EXPECT_EQ(gift->localRotation(), math::kIdentity);
    // Left alone while at rest: game code may move the object.
    gift->setLocalScale(Vec3(3));
    // A pass in Rest must not write the old scale of 2 back over the new one.
    step();
    EXPECT_EQ(gift->localScale(), Vec3(3));
}

TEST_F(AnimatorTest, AHandGoalBringsTheHandToTheTarget) {
    struct Case {
        Vec3 goal;
        const char* where;
    };
    // The right shoulder is at (0.3, 1.4, 0) and the arm is 0.6 long. The goals lie about 0.45,
    // 0.41, 0.4 and 0.55 away from it, so they are all within reach and the elbow has to bend for
    // each.
    const Case cases[] = {
        {{0.5f, 1.2f, 0.35f}, "in front, below the shoulder"},
        {{0.1f, 1.6f, 0.3f}, "up near the face"},
        {{0.3f, 1.4f, -0.4f}, "behind"},
        {{0.3f, 0.85f, 0.05f}, "nearly straight down"},
    };
    for (const Case& k : cases) {
        world().clear();
        Character c = MakeCharacter();
        c.root->setPosition({0, 0, 0});
        auto* reacher = c.root->addComponent<Reacher>();
        reacher->goal = k.goal;
        reacher->rotation = math::Euler(0, 90, 30);
        step();
        EXPECT_LT(glm::length(c.at(RigPart::HandR) - k.goal), 1e-3f) << k.where;
        // The goal's rotation is also a world rotation, so it is compared with the hand's world
        // rotation and not its local one.
        EXPECT_LT(math::Angle(c.part(RigPart::HandR)->rotation(), reacher->rotation), 0.1f) << k.where;
        // The bones keep their lengths.
        EXPECT_NEAR(glm::length(c.at(RigPart::ForearmR) - c.at(RigPart::ArmR)), 0.3f, 1e-4f);
        EXPECT_NEAR(glm::length(c.at(RigPart::HandR) - c.at(RigPart::ForearmR)), 0.3f, 1e-4f);
        // The other hand is left to the animation.
        EXPECT_LT(glm::length(c.at(RigPart::HandL) - Vec3(-0.3f, 0.8f, 0)), 0.05f) << k.where;
    }
}

TEST_F(AnimatorTest, GoalsLastOnePassAndADisabledSetterSetsNone) {
    Character c = MakeCharacter();
    // With the root moved and turned, a goal mistaken for root space would miss. transformPoint
    // turns the root-space numbers into the world goal.
    c.root->setPosition({5, 0, 2});
    c.root->setEulerAngles({0, 90, 0});
    auto* reacher = c.root->addComponent<Reacher>();
    reacher->goal = c.root->transformPoint({0.45f, 1.25f, 0.3f});
    step();
    EXPECT_EQ(reacher->calls, 1);
    EXPECT_LT(glm::length(c.at(RigPart::HandR) - reacher->goal), 1e-3f);

    // A disabled component is not called in the goal pass, so calls stays at 1. Since a goal lasts
    // for one pass, the hand goes back to hanging.
    reacher->setEnabled(false);
    step();
    EXPECT_EQ(reacher->calls, 1);
    const Vec3 hanging = c.root->transformPoint({0.3f, 0.8f, 0});
    // The tolerance leaves room for the slight movement of the idle pose.
    EXPECT_LT(glm::length(c.at(RigPart::HandR) - hanging), 0.05f);

    // Out of reach: the arm stretches straight toward the target.
    reacher->setEnabled(true);
    // The point is straight ahead at shoulder height, 3 units away from an arm of 0.6.
    reacher->goal = c.root->transformPoint({0.3f, 1.4f, 3});
    step();
    const Vec3 shoulder = c.at(RigPart::ArmR);
    const Vec3 toHand = c.at(RigPart::HandR) - shoulder;
    // Two bones of 0.3 in a straight line; the arm must not stretch beyond that.
    EXPECT_NEAR(glm::length(toHand), 0.6f, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(toHand), glm::normalize(reacher->goal - shoulder)), 0.9999f);

    // Half weight: halfway from the animated hand to the goal.
    reacher->goal = c.root->transformPoint({0.5f, 1.1f, 0.3f});
    reacher->weight = 0.5f;
    step();
    // The midpoint is computed from the resting hand, while the animator starts from the animated
    // one, hence the wider tolerance of 0.03.
    EXPECT_LT(glm::length(c.at(RigPart::HandR) - (hanging + reacher->goal) * 0.5f), 0.03f);
}

TEST_F(AnimatorTest, AOneBoneArmIsAimedAtItsGoal) {
    SceneObject* root = make("Robot");
    // There is no forearm or hand below this arm, so no elbow can bend and the arm can only be
    // turned as a whole.
    SceneObject* arm = make("ArmR", root);
    arm->setLocalPosition({0, 1, 0});
    auto* animator = root->addComponent<Animator>();
    animator->limbLength = 0.8f;
    auto* reacher = root->addComponent<Reacher>();
    // Level with the arm at height 1 and straight ahead, so the arm's downward axis must end up on
    // (0, 0, 1).
    reacher->goal = {0, 1, 2};
    step();
    EXPECT_NEAR(glm::dot(-arm->up(), Vec3(0, 0, 1)), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, ACopyKeepsTheDeclaredStatesAndStartsFresh) {
    // The original is built among the world's templates, and the copy is the one whose states are
    // followed below.
    SceneObject* original = world().createObjectIn(&world().templates(), "Visitor");
    auto* animator = original->addComponent<Animator>();
    AnimatorLayer layer = LocomotionLayer();
    layer.states = {{"Move", "ZombieMove", 2}};
    animator->layers = {layer};
    animator->parameters = {{"V", 0.3f}};
    animator->limbLength = 0.7f;

    SceneObject* copy = world().copy(*original);
    auto* copied = copy->getComponent<Animator>();
    // Asserted, because the following lines index into these lists.
    ASSERT_EQ(copied->layers.size(), 1u);
    ASSERT_EQ(copied->layers[0].transitions.size(), 2u);
    EXPECT_EQ(copied->layers[0].transitions[1].condition, AnimCondition::Less);
    EXPECT_EQ(copied->layers[0].states[0].pose, "ZombieMove");
    EXPECT_EQ(copied->limbLength, 0.7f);
    step();
    // V starts above the threshold: the copy walks, at its state's speed.
    EXPECT_EQ(copied->currentState(), "Move");
    // The step before entered Move at time 0; one more frame at the state's speed of 2 gives 2/60.
    step();
    EXPECT_NEAR(copied->stateTime(), 2 / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, ACarriedCharacterKeepsItsOwnRig) {
    Character parent = MakeCharacter("Parent");
    parent.root->find("LegL")->setName("Hip");  // the parent has no left leg of its own now
    Character child = MakeCharacter("Child");
    // Hanging the child in the parent's hand puts a LegL below the parent's root again, but one
    // that belongs to the child's rig.
    child.root->setParent(parent.root->find("Body/ArmR/ForearmR/HandR"), false);
    // Must come after the renaming and the reparenting, so that the parent's search runs over the
    // tree that holds the child.
    parent.animator->rebindRig();
    step();
    EXPECT_EQ(parent.part(RigPart::LegL), nullptr);
    EXPECT_NE(child.part(RigPart::LegL), nullptr);
    EXPECT_TRUE(child.part(RigPart::LegL)->isChildOf(*child.root));
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    Character c = MakeCharacter();
    step(2);
    c.animator->setEnabled(false);
    const float time = c.animator->stateTime();
    step(5);
    EXPECT_EQ(c.animator->stateTime(), time);
    // The registry counts running animators, so a disabled one has left it.
    EXPECT_EQ(AnimationSystem::count(), 0u);
    c.root->setActive(true);
    c.animator->setEnabled(true);
    // Exactly 1: coming back must not register the same animator twice.
    EXPECT_EQ(AnimationSystem::count(), 1u);
}

TEST_F(AnimatorTest, ATransitionToAnUnknownParameterIsReported) {
    // Opened before the animator runs, so that a report made in its first pass is caught.
    Log::Capture log;
    Character c = MakeCharacter();
    AnimatorLayer layer;
    layer.transitions = {{"Idle", "Move", "Speed", AnimCondition::Greater, 0}};
    c.animator->layers = {layer};
    step();
    EXPECT_TRUE(
        log.contains("Animator on Npc: transition to 'Move' reads 'Speed', which is not a parameter"));
}

// Which transitions may leave a state is settled when it is entered; parameters set and transitions
// added afterwards, and values built again by a reset, must still be heard.
TEST_F(AnimatorTest, TransitionsHearWhatChangedAfterTheStateWasEntered) {
    Log::Capture log;  // "Speed" is not declared
    Character c = MakeCharacter();
    AnimatorLayer layer;
    layer.transitions = {{"Idle", "Move", "Speed", AnimCondition::Greater, 0.5f}};
    c.animator->layers = {layer};
    step();
    EXPECT_TRUE(c.animator->isInState("Idle"));
    // Speed did not exist when Idle was entered, so its transition had no value to read then and
    // must pick up the new one.
    c.animator->setFloat("Speed", 1);
    step();
    EXPECT_TRUE(c.animator->isInState("Move")) << "a parameter that came after the state";

    // The list is changed in place through a public field, with no call that tells the animator,
    // so it has to notice the extra transition itself.
    c.animator->layers[0].transitions.push_back({"Move", "Sit", "V", AnimCondition::Greater, 2});
    c.animator->setFloat("V", 3);
    step();
    EXPECT_TRUE(c.animator->isInState("Sit")) << "a transition that came after the state";

    // The values are built again from the declared ones: "Speed" is gone and comes back elsewhere.
    c.animator->reset();
    step();
    EXPECT_TRUE(c.animator->isInState("Idle"));
    EXPECT_EQ(c.animator->getFloat("V"), 0.0f);
    // Other is set before Speed, so Speed may be stored in a different place than before the
    // reset. Reading the old place could give 5, which is above 0.5 and would wrongly lead to
    // Move.
    c.animator->setFloat("Other", 5);
    c.animator->setFloat("Speed", 0.25f);
    step();
    EXPECT_TRUE(c.animator->isInState("Idle")) << "Speed reads 0.25, not another value";
    c.animator->setFloat("Speed", 0.75f);
    step();
    EXPECT_TRUE(c.animator->isInState("Move"));
}

// However many ways out a state has, the first transition in the data that holds is taken.
TEST_F(AnimatorTest, TheFirstTransitionThatHoldsWinsWhateverTheirNumber) {
    struct Case {
        int ways;
        std::vector<int> set;  // the parameters raised
        std::string expected;
    };
    // Small and larger numbers of ways are both covered. In {12, {9, 4}} P9 is raised before P4,
    // yet Way4 is expected: the order of the transitions decides, not the order in which
    // parameters were set.
    const Case cases[] = {
        {3, {}, "Idle"},     {3, {2}, "Way2"},     {3, {1, 2}, "Way1"},   {12, {}, "Idle"},
        {12, {11}, "Way11"}, {12, {9, 4}, "Way4"}, {12, {0, 11}, "Way0"},
    };
    for (const Case& c : cases) {
        Log::Capture log;  // the parameters are not declared
        Character ch = MakeCharacter();
        AnimatorLayer layer;
        // Transitions from elsewhere and back to the state itself are never ways out of it.
        layer.transitions.push_back({"Sit", "Way0", "P0", AnimCondition::Greater, 0});
        // In the last case P0 is raised and this condition holds too. It stands before Way0 in the
        // data, so taking it would leave the state at Idle.
        layer.transitions.push_back({"", "Idle", "P0", AnimCondition::Greater, 0});
        for (int i = 0; i < c.ways; ++i)
            layer.transitions.push_back(
                {"Idle", "Way" + std::to_string(i), "P" + std::to_string(i), AnimCondition::Greater, 0.5f});
        ch.animator->layers = {layer};
        // Enters Idle while the parameters are still unknown; they are raised only afterwards.
        step();
        for (int i : c.set)
            ch.animator->setFloat("P" + std::to_string(i), 1);
        step();
        EXPECT_EQ(ch.animator->currentState(), c.expected) << c.ways << " ways out";
        world().destroy(ch.root);
    }
}

// A pool's stock prepares its animators before play: switching them on later, beside animators in
// play and ones switched off after playing, keeps the registry where it was, and every one runs.
TEST_F(AnimatorTest, PreparedAnimatorsComeIntoPlayWithoutGrowingTheRegistry) {
    const struct {
        int inPlay;
        int offAfterPlay;
    } cases[] = {{0, 0}, {2, 1}, {1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.inPlay << " in play, " << c.offAfterPlay << " off after play");
        std::vector<Animator*> playing;
        for (int i = 0; i < c.inPlay + c.offAfterPlay; ++i) {
            Animator* a = MakeCharacter("Playing").animator;
            a->layers = {LocomotionLayer()};
            playing.push_back(a);
        }
        // Lets them run once, so that those switched off next have really been in play.
        step();
        for (int i = c.inPlay; i < c.inPlay + c.offAfterPlay; ++i)
            playing[i]->object().setActive(false);
        // More stock than the registry has room for so far, so that it would have to grow.
        const size_t stock = AnimationSystem::capacity() + 3;
        SceneObject* holder = world().createObject("Stock");
        // Switched off before the children are made, so the stocked animators do not come into
        // play as they are added.
        holder->setActive(false);
        std::vector<Animator*> stocked;
        for (size_t i = 0; i < stock; ++i) {
            SceneObject* o = world().createObject("Stocked", holder);
            Animator* a = o->addComponent<Animator>();
            a->layers = {LocomotionLayer()};
            a->prepare();
            a->prepare();  // preparing twice keeps room once
            stocked.push_back(a);
        }
        // Taken after the preparing, as this is the room that has to suffice from here on.
        const size_t room = AnimationSystem::capacity();
        ASSERT_EQ(AnimationSystem::count(), static_cast<size_t>(c.inPlay));
        // These return before the stock does. If the prepared room did not count them, they would
        // use up places meant for the stock and the registry would have to grow.
        for (int i = c.inPlay; i < c.inPlay + c.offAfterPlay; ++i)
            playing[i]->object().setActive(true);
        holder->setActive(true);
        EXPECT_EQ(AnimationSystem::count(), playing.size() + stock);
        EXPECT_EQ(AnimationSystem::capacity(), room) << "the registry grew";
        step(2);
        // V was never set on the stock, so these stay in their default state and show two full
        // frames.
        for (Animator* a : stocked)
            EXPECT_NEAR(a->stateTime(), 2 / 60.0f, 1e-5f) << "a stocked animator runs its passes";
        for (Animator* a : playing)
            world().destroy(&a->object());
        world().destroy(holder);
        step();
        EXPECT_EQ(AnimationSystem::count(), 0u);
    }
}

// A rig keeps the rotation it made of a part's turn; whatever happened in between, every pass must
// leave each part bit for bit where posing it from scratch would.
TEST_F(AnimatorTest, APassPosesEveryPartAsFromScratchWhateverHappenedSinceTheLast) {
    struct Step {
        const char* what;
        std::function<void(SceneObject& arm)> before;  // game code between passes
        Vec3 turn;
        bool rebind = false;
    };
    const auto none = [](SceneObject&) {};
    // The order matters, as each step starts from what the last one left on the arm. Negative zero
    // equals zero in a float comparison but has different bits, so a kept rotation chosen by plain
    // equality could return the wrong bits.
    const Step steps[] = {
        {"a first turn", none, {-30, 0, 4}},
        {"the same turn again", none, {-30, 0, 4}},
        {"a new turn", none, {12, 5, 0}},
        {"back to the first", none, {-30, 0, 4}},
        {"game code turned the arm",
         [](SceneObject& arm) { arm.setLocalRotation(math::Euler(0, 90, 0)); },
         {-30, 0, 4}},
        {"game code moved the arm",
         [](SceneObject& arm) {
             arm.setLocalPosition({1, 2, 3});
         },
         {-30, 0, 4}},
        {"a turn of negative zero", none, {-0.0f, 0, 0}},
        {"a turn of zero", none, {0, 0, 0}},
        {"a new rest, bound again",
         [](SceneObject& arm) { arm.setLocalRotation(math::Euler(0, 0, 20)); },
         {0, 0, 0},
         true},
        {"the same turn over the new rest", none, {-30, 0, 4}},
    };
    Character c = MakeCharacter();
    SceneObject& arm = *c.root->find("Body/ArmR");
    // Bound and applied by hand, and the world is never stepped here, so the character's own
    // animator does not write to the arm in between.
    Rig rig;
    rig.bind(*c.root);
    Vec3 restPosition = arm.localPosition();
    Quat restRotation = arm.localRotation();
    Pose pose;
    for (const Step& s : steps) {
        s.before(arm);
        if (s.rebind) {
            // The rest is whatever the arm holds when it is bound, including the 0.01 added by the
            // pass before: the height goes from 0.4 to about 0.41, and the next passes expect
            // about 0.42.
            restPosition = arm.localPosition();
            restRotation = arm.localRotation();
            rig.bind(*c.root);
        }
        pose.clear();
        pose.turn(RigPart::ArmR, s.turn);
        pose.move(RigPart::ArmR, {0, 0.01f, 0});
        rig.apply(pose);
        // Written with the rest first, then the turn, then normalizing. The comparison is bit for
        // bit, so even a mathematically equal formula in another order could fail.
        const Quat expected = math::Normalized(restRotation * math::Euler(s.turn));
        EXPECT_TRUE(math::SameBits(arm.localRotation(), expected)) << s.what;
        EXPECT_TRUE(math::SameBits(arm.localPosition(), restPosition + Vec3(0, 0.01f, 0))) << s.what;
    }
}

}  // namespace
