#pragma once

// Hands the interface's draw list to the renderer's immediate drawing: screen commands as
// screen-space triangles on the interface layer, world canvases as world-space triangles on their
// canvas object's layer. Interface images become renderer textures on first use, are uploaded again
// when they change, and are freed when they die.

#include "platform/render/Draw2D.h"

namespace platform {

class UiTexture;
struct UiDrawList;

class UiRenderer {
public:
    static void submit(const UiDrawList& list);
    // The renderer texture holding this image's current pixels.
    static TextureId textureOf(const UiTexture& texture);
    // Frees every texture made for interface images (the renderer is going away).
    static void releaseAll();
};

}  // namespace platform
