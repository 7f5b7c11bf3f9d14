// A script's goto walking a character across a small scene built in code: a floor, a main camera
// turned a quarter to the right, and a walker that moves in the camera's ground frame as the game's
// player does.

#include "platform/physics/PhysicsFixture.h"

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"

#include <gmock/gmock.h>

#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>

using namespace platform;
using ::testing::HasSubstr;

namespace {

constexpr float kSpeed = 5;
constexpr float kStep = kSpeed / 60;  // how far the walker gets in a frame

// Walks where the joystick points, seen from the main camera, like the game's player; it is the
// object the script steers.
class Walker : public Component {
    ORBIT_COMPONENT(Walker, Component)
public:
    void onStart() override { ScriptPlayer::steer(object()); }
    void tick() override {
        auto* mover = object().getComponent<CharacterMover>();
        const std::optional<Vec2> stick = Input::scriptedJoystick();
        if (!mover || !stick || glm::length(*stick) < 1e-6f) {
            if (mover) mover->simpleMove(Vec3(0));
            return;
        }
        Vec3 forward = Camera::main()->object().forward();
        forward = glm::normalize(Vec3{forward.x, 0, forward.z});
        const Vec3 right = glm::cross(Vec3{0, 1, 0}, forward);
        const Vec2 d = glm::normalize(*stick);
        mover->simpleMove((d.x * right + d.y * forward) * kSpeed);
    }
};
ORBIT_REGISTER(Walker)

// What a goto can look for by type.
class Beacon : public Component {
    ORBIT_COMPONENT(Beacon, Component)
};
ORBIT_REGISTER(Beacon)

float Ground(Vec3 a, Vec3 b) {
    return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

class Goto : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Screen::set(720, 1280, 1.0f);
        system_ = std::make_unique<InputSystem>();
        floor();
        SceneObject* camera = make("Camera");
        camera->setPosition({-10, 12, 0});
        // Turned to look along +x: up on the stick walks +x, right walks -z.
        camera->setEulerAngles({50, 90, 0});
        camera->addComponent<Camera>()->isMain = true;
    }
    void TearDown() override {
        system_.reset();
        PhysicsFixture::TearDown();
    }

    SceneObject* walker(Vec3 at = Vec3(0)) {
        Character c = character(at, "Walker");
        c.object->addComponent<Walker>();
        return c.object;
    }
    SceneObject* place(const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
        SceneObject* o = make(name, parent);
        o->setPosition(at);
        return o;
    }
    // A script line `dt` seconds after this frame: each case of a table starts its script afresh.
    static std::string at(double dt, const std::string& line) {
        std::ostringstream out;
        out << std::setprecision(17) << Time::timeExact() + dt << " " << line << "\n";
        return out.str();
    }
    // Puts the walker back, with the joystick let go.
    static void restart(SceneObject* self) {
        InputState::instance().setScriptedJoystick(std::nullopt);
        self->setPosition({0, 0, 0});
        step();
    }
    void play(const std::string& text, bool quitAtEnd = false) {
        std::string error;
        auto script = InputScript::parse(text, "script.txt", error);
        ASSERT_TRUE(script) << error;
        system_->play(std::move(*script), quitAtEnd);
    }
    // Steps until the script is done with the joystick (or the frames run out); the frames taken.
    int walk(int maxFrames = 600) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            step();
            if (system_->script()->finished()) return frame;
        }
        return -1;
    }

    std::unique_ptr<InputSystem> system_;
};

TEST_F(Goto, FindsItsTargetByPathNameOrTypeAndStopsWithinTheRadius) {
    SceneObject* self = walker();
    SceneObject* crate = place("Crate", {6, 0, 0});
    SceneObject* shelf = place("Shelf", {-8, 0, 6});
    SceneObject* shelved = place("Crate", {-8, 0, 6}, shelf);
    SceneObject* beacon = place("Beacon", {0, 0, -7});
    beacon->addComponent<Beacon>();
    // Nearer, but switched off: a goto walks only to what is active.
    SceneObject* off = place("Crate", {-2, 0, 0});
    off->addComponent<Beacon>();
    off->setActive(false);
    place("FarBeacon", {0, 0, 12})->addComponent<Beacon>();

    struct Case {
        const char* line;
        SceneObject* target;
        float radius;
        Vec2 firstStick;    // the joystick in the first frame, in the camera's frame
        const char* shown;  // in the log
    };
    const Case cases[] = {
        {"goto Shelf/Crate", shelved, 0.5f, glm::normalize(Vec2{-6, -8}), "Shelf/Crate"},
        {"goto Crate", crate, 0.5f, {0, 1}, "Crate"},
        {"goto @Beacon", beacon, 0.5f, {1, 0}, "@Beacon"},
        {"goto Crate 2", crate, 2, {0, 1}, "Crate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        restart(self);
        Log::Capture log;
        play(at(0, c.line));
        step();
        ASSERT_TRUE(Input::scriptedJoystick());
        EXPECT_NEAR(Input::scriptedJoystick()->x, c.firstStick.x, 1e-4f);
        EXPECT_NEAR(Input::scriptedJoystick()->y, c.firstStick.y, 1e-4f);
        ASSERT_GT(walk(), 0) << "never arrived";
        const float d = Ground(self->position(), c.target->position());
        EXPECT_LE(d, c.radius);
        EXPECT_GT(d, c.radius - 2 * kStep) << "it lets go as soon as it is within reach";
        EXPECT_EQ(Input::scriptedJoystick(), std::nullopt);
        EXPECT_TRUE(log.contains("script.txt:1: goto '" + std::string(c.shown) + "': arrived at ("));
        // Let go: it stays where it stopped.
        const Vec3 stopped = self->position();
        step(10);
        EXPECT_LT(Ground(self->position(), stopped), 1e-3f);
    }
}

TEST_F(Goto, ALaterJoystickAxisOrGotoLineTakesOver) {
    SceneObject* self = walker();
    SceneObject* crate = place("Crate", {20, 0, 0});
    SceneObject* shelf = place("Shelf", {0, 0, -6});
    struct Case {
        const char* takeover;
        bool stick;  // the joystick is held right after the line
        Vec2 direction;
    };
    const Case cases[] = {
        {"axis Horizontal 1", false, {}},
        {"joystick 1 0", true, {1, 0}},
        {"goto Shelf", true, {}},  // toward the shelf, worked out below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takeover);
        restart(self);
        Log::Capture log;
        play(at(0, "goto Crate") + at(0.5, c.takeover));
        step(29);
        EXPECT_GT(self->position().x, 2) << "on its way to the crate";
        const Vec3 from = self->position();
        step(1);
        const std::optional<Vec2> stick = Input::scriptedJoystick();
        ASSERT_EQ(stick.has_value(), c.stick);
        if (stick) {
            // The shelf is behind the camera's right: -z is right, +x is up.
            const Vec2 want =
                c.direction != Vec2(0)
                    ? c.direction
                    : glm::normalize(Vec2{-(shelf->position().z - from.z), shelf->position().x - from.x});
            EXPECT_NEAR(stick->x, want.x, 0.05f);
            EXPECT_NEAR(stick->y, want.y, 0.05f);
        }
        step(60);
        EXPECT_FALSE(log.contains("'Crate': arrived")) << "the crate's goto is over";
        EXPECT_GT(Ground(self->position(), crate->position()), 10);
    }
    // The last case walked on to the shelf.
    walk();
    EXPECT_LE(Ground(self->position(), shelf->position()), 0.5f);
}

TEST_F(Goto, ATargetThatMatchesNothingStopsTheRunAtItsLine) {
    SceneObject* self = walker();
    place("Hidden", {3, 0, 0})->setActive(false);
    const std::pair<const char*, const char*> cases[] = {
        {"goto Nowhere", "script.txt:2: goto: no active object named 'Nowhere' to walk to"},
        {"goto Hidden", "script.txt:2: goto: no active object named 'Hidden' to walk to"},
        {"goto Room/Shelf", "script.txt:2: goto: no object 'Room/Shelf' in the running scene"},
        {"goto @Beacon", "script.txt:2: goto: no active object with a Beacon to walk to"},
        // Itself is not a place to walk to.
        {"goto Walker", "script.txt:2: goto: no active object named 'Walker' to walk to"},
    };
    for (auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        FrameLoop::instance().reset();
        restart(self);
        Log::Capture log;
        play(at(0, "pointer move 1 1") + at(0.5, line));
        step(20);
        EXPECT_FALSE(FrameLoop::instance().quitRequested());
        step(15);
        EXPECT_TRUE(FrameLoop::instance().quitRequested());
        EXPECT_TRUE(log.contains(message)) << (log.lines().empty() ? "" : log.lines().back().text);
    }
    world().destroy(self);
    step();
    FrameLoop::instance().reset();
    place("Crate", {3, 0, 0});
    Log::Capture log;
    play(at(0, "goto Crate"));
    step();
    EXPECT_TRUE(FrameLoop::instance().quitRequested()) << "nothing to steer";
    EXPECT_TRUE(log.contains("script.txt:1: goto: nothing to steer"));
}

TEST_F(Goto, ATargetBehindAWallGivesUpAfterThreeSecondsAndTheScriptGoesOn) {
    SceneObject* self = walker();
    // Wider than the floor, so sliding along it leads nowhere.
    block("Wall", {5, 1, 0}, {1, 2, 60});
    place("Target", {10, 0, 0});
    step();
    Log::Capture log;
    play(at(0, "goto Target") + at(6, "joystick 0 -1"), true);
    std::optional<int> letGo;
    float reached = 0;
    for (int frame = 1; frame <= 360 && !letGo; ++frame) {
        step();
        reached = std::max(reached, self->position().x);
        if (!Input::scriptedJoystick()) letGo = frame;
    }
    ASSERT_TRUE(letGo);
    // It reaches the wall in under a second, then pushes on for three seconds without getting closer.
    EXPECT_GT(reached, 3.9f);
    EXPECT_LT(reached, 4.5f);
    EXPECT_GE(*letGo, 180);
    EXPECT_LE(*letGo, 60 + 180 + 2);
    EXPECT_TRUE(log.contains("script.txt:1: goto 'Target': stuck at (3.98, "));
    EXPECT_TRUE(log.contains("from the target at (10.00, 0.00, 0.00); giving up"));
    EXPECT_FALSE(FrameLoop::instance().quitRequested()) << "the script has a line to go";

    // The next line comes up 6 s after the first, as written, and then the script is done.
    step(static_cast<int>(360 - Time::frameCount()));
    EXPECT_EQ(Input::scriptedJoystick(), std::nullopt);
    step(1);
    EXPECT_EQ(Input::scriptedJoystick(), Vec2(0, -1));
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
}

TEST_F(Goto, AHeadlessRunWaitsForAGotoUnderWayBeforeItEnds) {
    walker();
    place("Crate", {5, 0, 0});
    step();
    play(at(0, "goto Crate"), true);
    step(30);
    EXPECT_FALSE(FrameLoop::instance().quitRequested());
    const int frames = walk();
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(FrameLoop::instance().quitRequested());
}

}  // namespace
