/*
 * Builds, resolves and reads back an off-screen framebuffer. create() makes a texture-backed
 * framebuffer and, for more than one sample, a second multisampled one. Drawing goes into the
 * multisampled one, resolve() copies its colour into the first, and readPixels() reads the first,
 * so they have to run in that order. The GL names belong to the context generation stored at
 * creation, and resolving, reading and deleting do nothing once that context is gone.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/Gl.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
bool Complete(std::string& error) {
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    error = "the GL driver refused the off-screen target (status " + std::to_string(status) + ")";
    return false;
}
}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height, std::string& error, int samples) {
    if (!gl::loaded()) {
        error = "no GL context: an off-screen target needs the renderer running";
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "an off-screen target needs a size within 1..16384, not " + std::to_string(width) + "x" +
                std::to_string(height);
        return nullptr;
    }
    std::shared_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;
    t->generation_ = gl::contextGeneration();
    GLint maxSamples = 1;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The count is cut to what the driver offers: 8 asked with a maximum of 4 gives 4, and 0 gives
    // 1. Callers learn the real count from samples().
    t->samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));

    // Building the target rebinds the framebuffer, so the caller's binding is saved here and put
    // back before either of the later returns.
    GLint previous = 0;
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    gl::GenTextures(1, &t->colorTexture_);
    gl::BindTexture(GL_TEXTURE_2D, t->colorTexture_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::GenRenderbuffers(1, &t->depthBuffer_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t->depthBuffer_);
    // Zero samples asks for ordinary storage that matches the texture; attachments with different
    // sample counts would leave the framebuffer incomplete.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, width, height);
    gl::GenFramebuffers(1, &t->fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->colorTexture_, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depthBuffer_);
    bool ok = Complete(error);

    if (ok && t->samples_ > 1) {
        gl::GenRenderbuffers(1, &t->msaaColor_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, t->msaaColor_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, GL_RGBA8, width, height);
        gl::GenRenderbuffers(1, &t->msaaDepth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, t->msaaDepth_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, GL_DEPTH_COMPONENT24, width, height);
        gl::GenFramebuffers(1, &t->msaaFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, t->msaaFbo_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->msaaColor_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->msaaDepth_);
        ok = Complete(error);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Dropping the last pointer runs the destructor, which deletes whatever names were made before
    // the failure.
    if (!ok) return nullptr;
    return t;
}

RenderTarget::~RenderTarget() {
    release();
}

bool RenderTarget::valid() const {
    return gl::loaded() && generation_ == gl::contextGeneration();
}

// Names are deleted only in the context that made them, because in a newer one the same numbers
// may belong to other objects. Zeroing them lets a second call do nothing.
void RenderTarget::release() {
    if (!valid()) return;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (msaaFbo_) gl::DeleteFramebuffers(1, &msaaFbo_);
    if (colorTexture_) gl::DeleteTextures(1, &colorTexture_);
    const GLuint buffers[] = {depthBuffer_, msaaColor_, msaaDepth_};
    for (GLuint b : buffers)
        if (b) gl::DeleteRenderbuffers(1, &b);
    fbo_ = msaaFbo_ = colorTexture_ = depthBuffer_ = msaaColor_ = msaaDepth_ = 0;
}

void RenderTarget::resolve() {
    if (samples_ <= 1 || !valid()) return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisample resolve needs equal source and destination sizes. Only colour is copied; the
    // depth stays in the multisampled buffer.
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTarget::readPixels(Image& out) {
    if (!valid()) return false;
    out = Image(width_, height_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first; images are stored top row first.
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Rows swap in pairs from the outside in: with height 5, rows 0 and 4 swap, then 1 and 3, and
    // row 2 stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = out.pixels.data() + y * stride;
        uint8_t* b = out.pixels.data() + (height_ - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return true;
}

}  // namespace platform
