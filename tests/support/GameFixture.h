#pragma once

// A small game scene built in code: floor, game manager with its screen switcher and world modes,
// the camera rig with its pivot, main camera and anchors, the player on its character mover, and a
// joystick. Input is fed through the device paths and latched each frame as in the real game.

#include "core/GameManager.h"
#include "core/ModeManager.h"
#include "core/UiMan.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "platform/ui/Joystick.h"
#include "player/Cam.h"
#include "player/HandCart.h"
#include "player/Player.h"
#include "player/Stack.h"
#include "support/EngineFixture.h"

#include <map>
#include <string>

namespace testing_support {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds everything; `rigYaw` turns the rig root (the input frame).
    void build(float rigYaw = 0);

    static platform::InputState& input() { return platform::InputState::instance(); }
    static void press() {
        input().mouseButtonChanged(0, true);
        step();
        input().mouseButtonChanged(0, false);
    }

    game::GameManager* gm = nullptr;
    game::UiMan* ui = nullptr;
    game::ModeManager* mode = nullptr;
    game::Cam* cam = nullptr;
    game::Player* player = nullptr;
    platform::CharacterMover* mover = nullptr;
    platform::Camera* camera = nullptr;
    platform::Joystick* joystick = nullptr;
    platform::SceneObject* gameplayWorld = nullptr;
    platform::SceneObject* pivot = nullptr;
    std::map<std::string, platform::SceneObject*> anchors;
    std::map<std::string, platform::SceneObject*> panels;

private:
    int inputHook_ = 0;
};

}  // namespace testing_support
