/*
 * Writes pictures to PNG by two routes. Screen captures wait as paths in a shared queue until
 * writePending reads the drawn frame back once and saves it under each path. Camera captures
 * bypass the queue: they borrow the camera, draw it into a temporary target and read that back at
 * once.
 */
#include "platform/render/Capture.h"

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::string>& Queue() {
    static std::vector<std::string> queue;
    return queue;
}
}  // namespace

void Capture::screenshot(std::string path) {
    Queue().push_back(std::move(path));
}

bool Capture::pending() {
    return !Queue().empty();
}

int Capture::writePending() {
    std::vector<std::string> paths;
    // Empties the queue before anything can fail, so a capture that cannot be written is logged
    // and not tried again on the next frame.
    paths.swap(Queue());
    if (paths.empty()) return 0;
    Image frame;
    if (!Renderer::instance().readFrame(frame)) {
        for (const std::string& p : paths)
            Log::error("screen capture " + p + " not written: no frame was drawn (no GL context)");
        return 0;
    }
    int written = 0;
    for (const std::string& p : paths) {
        std::string error;
        // One failed path does not stop the others: with three queued and one failing, the result
        // is 2.
        if (frame.writePng(p, error)) {
            Log::info("Screen capture written: " + p + " (" + std::to_string(frame.width) + "x" +
                      std::to_string(frame.height) + ")");
            ++written;
        } else {
            Log::error("screen capture not written: " + error);
        }
    }
    return written;
}

bool Capture::renderCamera(Camera& camera, int width, int height, Image& out, std::string& error,
                           Color clearColor, uint32_t screenLayers) {
    if (!Renderer::instance().running()) {
        error = "no GL context to draw the camera in";
        return false;
    }
    std::shared_ptr<RenderTarget> target = RenderTarget::create(width, height, error);
    if (!target) return false;
    // Remember what the camera drew into and how it cleared, and put both back afterwards.
    std::shared_ptr<RenderTarget> previousTarget = camera.target();
    const CameraClear previousMode = camera.clearMode;
    const Color previousColor = camera.clearColor;
    // From here to the restoring lines there is no early return; a failed draw or read is only
    // recorded, so the camera gets its own settings back either way. Keep it so when adding steps.
    camera.setTarget(target);
    camera.clearMode = CameraClear::Color;
    camera.clearColor = clearColor;
    RenderPassOptions options;
    options.screenLayers = screenLayers;
    const bool drawn = Renderer::instance().renderCamera(camera, options);
    // Pixels are read only after a successful draw, and while the local pointer still holds the
    // target.
    const bool read = drawn && target->readPixels(out);
    camera.setTarget(std::move(previousTarget));
    camera.clearMode = previousMode;
    camera.clearColor = previousColor;
    if (!read)
        error = "the camera could not be drawn into the " + std::to_string(width) + "x" +
                std::to_string(height) + " target";
    return read;
}

bool Capture::cameraToPng(Camera& camera, int width, int height, const std::string& path, std::string& error,
                          Color clearColor, uint32_t screenLayers) {
    Image image;
    if (!renderCamera(camera, width, height, image, error, clearColor, screenLayers)) return false;
    return image.writePng(path, error);
}

}  // namespace platform
