// Runs the interface in the frame: pointers after the input module has read its devices, and the
// layout and drawing before the renderer draws the frame.

#include "platform/app/Module.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRenderer.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace platform {

namespace {

// After the input module (10); before the renderer's own hook (Renderer::kRenderOrder).
constexpr int kInputOrder = 20;
constexpr int kRenderOrder = Renderer::kRenderOrder - 10;

class UiModule : public Module {
public:
    const char* name() const override { return "ui"; }
    int order() const override { return 60; }

    bool start(AppContext&, std::string&) override {
        FrameLoop& loop = FrameLoop::instance();
        hooks_.push_back(loop.addHook(
            FramePhase::Input, [this] { input(); }, kInputOrder));
        hooks_.push_back(loop.addHook(
            FramePhase::Render, [this] { render(); }, kRenderOrder));
        return true;
    }

    void stop() override {
        for (FrameLoop::HookId id : hooks_)
            FrameLoop::instance().removeHook(id);
        hooks_.clear();
        EventSystem::instance().reset();
        UiRenderer::releaseAll();
    }

    // The panels shown at exit: the active objects right under each screen canvas.
    void report(nlohmann::json& report) override {
        nlohmann::json panels = nlohmann::json::array();
        for (Canvas* canvas : Canvas::roots()) {
            if (canvas->mode() != CanvasMode::ScreenSpace) continue;
            for (SceneObject* child : canvas->object().children())
                if (child->activeInHierarchy() && !child->isDestroyed()) panels.push_back(child->name());
        }
        report["panels"] = panels;
    }

private:
    void input() {
        // Ticks of the last frame may have moved things: lay out before testing what is under a pointer.
        layoutCanvases();
        pointers_.clear();
        for (const Pointer& p : Input::pointers())
            pointers_.push_back({p.id, p.position, p.delta, p.pressedThisFrame(), !p.releasedThisFrame(),
                                 p.releasedThisFrame()});
        EventSystem::instance().process(pointers_);
    }

    void render() {
        // Without a renderer (headless, nothing to capture) nothing would ever be drawn.
        if (!Renderer::instance().running()) return;
        // The frame's ticks moved things since the input phase laid them out.
        layoutCanvases();
        buildDrawList(list_);
        UiRenderer::submit(list_);
    }

    std::vector<FrameLoop::HookId> hooks_;
    std::vector<UiPointer> pointers_;
    UiDrawList list_;
};

}  // namespace

ORBIT_MODULE(UiModule)

}  // namespace platform
