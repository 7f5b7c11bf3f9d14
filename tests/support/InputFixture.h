#pragma once

// A clean world with the input system listening to SDL events on a portrait phone screen.

#include "platform/app/Screen.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"

#include <memory>

namespace testing_support {

class InputFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        system_ = std::make_unique<platform::InputSystem>();
    }
    void TearDown() override {
        system_.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<platform::InputSystem> system_;
};

}  // namespace testing_support
