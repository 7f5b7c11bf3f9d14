#pragma once

// Immediate drawing for the interface and for labels in the world.
//
// Textures
//   createTexture() copies RGBA8 pixels (straight, not premultiplied alpha; rows top to bottom,
//   tightly packed) and returns an id; texture coordinate (0, 0) is the first pixel of the first row
//   and v grows down the rows, so a glyph atlas is sampled as it was rasterised. The pixels are kept
//   on the CPU side as well: textures can be made before any GL context exists (headless runs), and
//   are uploaded the first time a frame uses them and again after an update. Id 0 is "no texture"
//   and samples as opaque white, for flat-coloured shapes.
//
// Screen-space triangles
//   Positions in pixels from the bottom-left corner of the screen (the same frame as
//   platform::Screen, the mouse, touches and Camera::worldToScreenPoint). Drawn after the 3D scene of
//   every camera, in submission order, with alpha blending, no depth test and no culling (either
//   winding). Each vertex colour multiplies the texture. A scissor rectangle (pixels, bottom-left
//   origin) clips a submission; pass null for none.
//
// World-space triangles
//   Positions in world units, drawn by every camera whose culling mask holds their layer, after the
//   scene's transparent objects, particles and lines: depth-tested against the scene but not
//   writing depth, alpha blended, no culling, unaffected by light but fogged like the scene.
//
// When to submit
//   The lists are per frame: everything submitted during a frame is drawn at that frame's render and
//   then dropped, so submit again every frame. Submit from frame ticks, late ticks, or a
//   FramePhase::Render hook whose order is below Renderer::kRenderOrder (100). Headless runs that draw
//   nothing drop the lists the same way, so submitting costs no memory growth there.
//
// Captures
//   Camera captures (Camera::render into a target) draw the world-space triangles of the last drawn
//   frame whose layer the camera sees; screen-space triangles join them only when asked
//   (RenderPassOptions::screenLayers), filtered by the same layers, so a capture can hold just
//   the interface layers it wants.

#include "platform/app/Screen.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

using TextureId = uint32_t;

enum class TextureFilter { Linear, Nearest };

struct ScreenVertex {
    Vec2 position;  // pixels from the bottom-left corner
    Vec2 uv{0, 0};
    Color color;
};

struct WorldVertex {
    Vec3 position;
    Vec2 uv{0, 0};
    Color color;
};

class Draw2D {
public:
    // The layer screen-space submissions go to unless told otherwise.
    static constexpr int kScreenLayer = 5;

    // Textures. Sizes must be positive and the pixel pointer must hold width * height * 4 bytes;
    // bad arguments are logged and give id 0 (create) or false (update).
    static TextureId createTexture(int width, int height, const uint8_t* rgba,
                                   TextureFilter filter = TextureFilter::Linear);
    // Replaces a sub-rectangle (x, y from the top-left pixel, as in the pixel array).
    static bool updateTexture(TextureId texture, int x, int y, int width, int height, const uint8_t* rgba);
    static void destroyTexture(TextureId texture);
    static bool textureExists(TextureId texture);
    static int textureWidth(TextureId texture);
    static int textureHeight(TextureId texture);

    // Triangles: the vertex count must be a multiple of 3 (the rest is ignored). A destroyed or
    // unknown texture id skips the submission at draw time.
    static void screenTriangles(std::span<const ScreenVertex> vertices, TextureId texture = 0,
                                const ScreenRect* scissor = nullptr, int layer = kScreenLayer);
    static void worldTriangles(std::span<const WorldVertex> vertices, TextureId texture = 0, int layer = 0);

    // One submission: a run of vertices with one texture, layer and scissor. Consecutive
    // submissions that agree on all three are merged.
    struct Batch {
        TextureId texture = 0;
        int layer = 0;
        bool scissored = false;
        ScreenRect scissor{};
        uint32_t first = 0;  // into the list's vertices
        uint32_t count = 0;
    };
    struct List {
        std::vector<WorldVertex> vertices;  // screen positions keep z = 0
        std::vector<Batch> batches;
        void clear() {
            vertices.clear();
            batches.clear();
        }
    };
    struct Frame {
        uint64_t frame = 0;  // Clock frame count the lists were submitted in
        List screen;
        List world;
    };
    // What has been submitted in the current frame so far (for tests of code that draws).
    static const Frame& submitted();
    // The lists the renderer drew last (camera captures reuse them).
    static const Frame& lastDrawn();

    // For the renderer: makes this frame's submissions the drawn lists and starts empty ones.
    static const Frame& takeFrame();
    // The GL texture name of a texture, uploading pixels that changed; 0 when unknown. Needs a
    // current GL context.
    static unsigned glTexture(TextureId texture);
    // Drops what was submitted so far in this frame (tests start each case at frame 0 of a reset
    // clock, where the last case's submissions would otherwise still count).
    static void discard();
    // Forgets every texture (tests).
    static void clearTextures();
};

}  // namespace platform
