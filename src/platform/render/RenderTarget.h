#pragma once

// An off-screen colour target (RGBA8) with a 24-bit depth buffer: what a camera draws into instead of
// the screen, and what captures read back. Multisampled targets resolve into a plain colour texture
// before they are read.

#include "platform/render/Image.h"

#include <memory>
#include <string>

namespace platform {

class RenderTarget {
public:
    // Needs a current GL context (the renderer running); null with a message otherwise.
    static std::shared_ptr<RenderTarget> create(int width, int height, std::string& error, int samples = 1);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    // False once the GL context it was made in is gone.
    bool valid() const;

    // The framebuffer passes draw into.
    unsigned drawFramebuffer() const { return samples_ > 1 ? msaaFbo_ : fbo_; }
    // The framebuffer holding the final colour (after resolve()).
    unsigned readFramebuffer() const { return fbo_; }
    unsigned colorTexture() const { return colorTexture_; }
    // Copies the multisampled colour into the readable one; nothing to do for single-sampled targets.
    void resolve();
    // The readable colour, rows top to bottom (the renderer resolves a target after drawing into it).
    bool readPixels(Image& out);

private:
    RenderTarget() = default;
    void release();

    int width_ = 0;
    int height_ = 0;
    int samples_ = 1;
    unsigned generation_ = 0;
    unsigned fbo_ = 0;
    unsigned colorTexture_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned msaaFbo_ = 0;
    unsigned msaaColor_ = 0;
    unsigned msaaDepth_ = 0;
};

}  // namespace platform
