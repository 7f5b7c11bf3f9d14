#pragma once

// A fresh engine on the fixed clock for each test (every service at its default, outside services
// faked), stepped frame by frame.

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"

#include <gtest/gtest.h>

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::Engine::reset(); }
    void TearDown() override { platform::Engine::reset(); }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            platform::FrameLoop::instance().runFrame(1.0 / 60.0);
    }
    static platform::World& world() { return platform::World::instance(); }
    static platform::SceneObject* make(const std::string& name, platform::SceneObject* parent = nullptr) {
        return platform::World::instance().createObject(name, parent);
    }
};

}  // namespace testing_support
