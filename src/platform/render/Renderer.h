#pragma once

// The GL renderer. It knows no window: whoever owns the GL context (the app's window, a test, a
// benchmark) makes it current, starts the renderer with the context's function lookup, and calls
// renderFrame() once per frame, present() to copy the frame to the window.
//
// A frame, for each enabled camera in ascending depth (cameras with a target draw into it, the
// others into the screen frame): the shadow map of the first directional light, fitted to the
// camera's view; opaque meshes front to back; transparent meshes back to front; particles; lines;
// Draw2D world-space triangles. Then Draw2D screen-space triangles over the screen frame.
// Culling: by the camera's mask against each object's layer, and by the view frustum.
// Copies of one mesh part with the same look (equal material values, the same shadow receiving) go
// in one instanced draw, so draw calls do not grow with the number of cups or chairs in view: an
// opaque group is drawn where its farthest member falls in the front-to-back order, transparent
// neighbours in the back-to-front order merge. The shadow map groups by shape alone.

#include "platform/math/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Camera;
class RenderTarget;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;     // GL draws of every pass: one per instanced group, shadow map included
    int meshesDrawn = 0;   // mesh parts drawn by cameras (instances, not draws)
    int meshesCulled = 0;  // renderers outside a camera's view or mask
    int shadowCasters = 0;
    int particles = 0;
};

struct RenderPassOptions {
    // Draw2D screen-space layers drawn over the camera's picture (bit n: layer n); the frame draws
    // every layer over the screen, a single camera none unless asked.
    uint32_t screenLayers = 0;
};

class Renderer {
public:
    // The order of the FramePhase::Render hook that draws the frame; Draw2D submissions must come
    // before it.
    static constexpr int kRenderOrder = 100;

    static Renderer& instance();
    ~Renderer();

    // Needs a current OpenGL 3.3 core context; `loader` looks up its functions.
    bool start(gl::ProcLoader loader, std::string& error);
    // Frees the GL objects while their context is current; once the window has closed it, only
    // forgets them.
    void stop();
    // Started, and its context still open.
    bool running() const;
    // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (...)".
    const std::string& driverName() const { return driver_; }

    // Draws every enabled camera, then the screen-space triangles, into the screen frame
    // (Screen::width() x Screen::height()).
    void renderFrame();
    // Copies the screen frame to the default framebuffer (the window) of this size in pixels.
    void present(int width, int height);
    // Draws one camera now into its target, or into the screen frame when it has none. False when
    // the renderer is not running.
    bool renderCamera(Camera& camera, const RenderPassOptions& options = {});
    // The last drawn screen frame, rows top to bottom; false when nothing was drawn yet.
    bool readFrame(Image& out);

    const RenderStats& stats() const { return stats_; }

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    std::string driver_;
    bool running_ = false;
};

}  // namespace platform
