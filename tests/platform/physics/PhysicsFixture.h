#pragma once

// A clean world with helpers that build floors, boxes and characters for the physics tests.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace testing_support {

// Writes down every physics event its object hears.
class PhysicsProbe : public platform::Component {
    ORBIT_COMPONENT(PhysicsProbe, platform::Component)
public:
    void onControllerHit(const platform::ControllerHit& hit) override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

    // Names of the touched colliders' objects, one entry per event, and the last event itself.
    std::vector<std::string> hits;
    platform::Vec3 lastNormal{0};
    platform::Vec3 lastDirection{0};
    const platform::CharacterMover* lastMover = nullptr;
    std::vector<std::string> triggers;  // "enter X" / "exit X"
    // A portal: touching the object named teleportOn puts this object at teleportTo.
    std::string teleportOn;
    platform::Vec3 teleportTo{0};
    void clear() {
        hits.clear();
        triggers.clear();
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // A box whose top face is at `top`, centred on (x, z) horizontally.
    static platform::BoxCollider* block(const std::string& name, platform::Vec3 center, platform::Vec3 size,
                                        int layer = 0) {
        platform::SceneObject* o = make(name);
        o->setPosition(center);
        o->setLayer(layer);
        auto* box = o->addComponent<platform::BoxCollider>();
        box->size = size;
        return box;
    }
    // A 40 × 40 floor whose top is at y = 0.
    static platform::BoxCollider* floor() { return block("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    // A standing character: feet at `feet`, a mover of radius 0.5 and height 2, and a probe.
    struct Character {
        platform::SceneObject* object;
        platform::CharacterMover* mover;
        PhysicsProbe* probe;
    };
    static Character character(platform::Vec3 feet, const std::string& name = "Player") {
        platform::SceneObject* o = make(name);
        o->setPosition(feet);
        auto* mover = o->addComponent<platform::CharacterMover>();
        auto* probe = o->addComponent<PhysicsProbe>();
        return {o, mover, probe};
    }

    // Moves the character once a frame with a constant velocity.
    static void walk(const Character& c, platform::Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            step();
            c.mover->simpleMove(velocity);
        }
    }
    static platform::PhysicsWorld& physics() { return platform::PhysicsWorld::instance(); }
};

}  // namespace testing_support
