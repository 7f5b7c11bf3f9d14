#pragma once

// Pictures of the game as PNG files.
//
// Screen captures are queued and written after the frame is drawn (the window's FramePhase::Capture
// hook calls writePending), at the screen's resolution. Camera captures draw one camera into an
// off-screen target at once and write that: the store-screenshot tool's transparent capture.

#include "platform/math/Math.h"

#include <string>

namespace platform {

class Camera;
struct Image;

class Capture {
public:
    // Writes the frame being made into `path` once it is drawn. Headless runs draw only frames that
    // have a capture queued.
    static void screenshot(std::string path);
    static bool pending();
    // Writes the queued screen captures from the frame just drawn; each success and failure is
    // logged with its file name. Returns how many were written.
    static int writePending();

    // Draws `camera` once into a width x height colour target with 24-bit depth, cleared to
    // `clearColor` (transparent black by default), and reads it back into `out`. The camera's own
    // target and clear settings are restored afterwards. screenLayers: Draw2D screen-space layers to
    // draw over the picture (bit n: layer n), none by default.
    static bool renderCamera(Camera& camera, int width, int height, Image& out, std::string& error,
                             Color clearColor = {0, 0, 0, 0}, uint32_t screenLayers = 0);
    // The same, written as a PNG file.
    static bool cameraToPng(Camera& camera, int width, int height, const std::string& path,
                            std::string& error, Color clearColor = {0, 0, 0, 0}, uint32_t screenLayers = 0);
};

}  // namespace platform
