/*
 * Prepares a portrait screen on top of the engine fixture and builds canvases and anchored
 * elements for interface tests. A test makes a canvas, hangs elements under its object and calls
 * layout() before it reads any resulting rectangles. The screen size and safe area are static
 * state, so SetUp sets both again for each test.
 */
#pragma once

// A clean world with a screen canvas on a given screen, and helpers to hang elements under it.

#include "platform/app/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace testing_support {

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setScreen(1080, 1920);
    }
    // Without a second argument the safe area goes back to an empty rectangle, so one given in an
    // earlier call does not linger.
    static void setScreen(int w, int h, platform::ScreenRect safe = {}) {
        platform::Screen::set(w, h);
        platform::Screen::setSafeArea(safe);
    }
    platform::Canvas* makeCanvas(const std::string& name = "Canvas") {
        platform::SceneObject* o = make(name);
        auto* c = o->addComponent<platform::Canvas>();
        return c;
    }
    static platform::RectTransform* element(platform::SceneObject* parent, const std::string& name,
                                            platform::Vec2 anchorMin, platform::Vec2 anchorMax,
                                            platform::Vec2 pivot, platform::Vec2 sizeDelta,
                                            platform::Vec2 anchored = platform::Vec2{0}) {
        // The object gets its parent at creation, so the anchors given next refer to that parent's
        // rectangle.
        platform::SceneObject* o = make(name, parent);
        auto* rt = o->addComponent<platform::RectTransform>();
        rt->setAnchors(anchorMin, anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(sizeDelta);
        rt->setAnchoredPosition(anchored);
        return rt;
    }
    static void layout() { platform::layoutCanvases(); }
};

}  // namespace testing_support
