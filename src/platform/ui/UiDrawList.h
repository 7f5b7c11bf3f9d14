#pragma once

// Everything the interface draws in one frame, in order: commands of triangles, each with the image it
// samples, whether it lies on the screen (pixel positions, bottom-left origin) or in the world (world
// positions, depth-tested), and an optional clip rectangle in pixels.

#include "platform/app/Screen.h"
#include "platform/ui/UiMesh.h"

#include <type_traits>
#include <vector>

namespace platform {

class Canvas;
class Graphic;
class SceneObject;

struct UiDrawCommand {
    const UiTexture* texture = nullptr;  // null: plain colour
    bool world = false;
    int layer = 0;  // a world canvas's object layer, for the cameras' culling masks
    bool clipped = false;
    ScreenRect clip;
    size_t first = 0;  // into the vertices, three per triangle
    size_t count = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiDrawCommand> commands;
    void clear() {
        vertices.clear();
        commands.clear();
    }
};

// One visible element of a canvas in drawing order, with the clip of the masks above it.
struct UiVisit {
    Canvas* canvas = nullptr;
    SceneObject* object = nullptr;
    bool clipped = false;
    ScreenRect clip;
};

// Walks the shown elements of every root canvas in drawing order: canvases by sort order, parents
// before children, children in sibling order. Skips inactive objects and disabled nested canvases.
template <class Fn>
void visitCanvases(Fn&& visit);

using UiVisitor = void (*)(void* context, const UiVisit& visit);
void visitCanvasesWith(UiVisitor visitor, void* context);

template <class Fn>
void visitCanvases(Fn&& visit) {
    using F = std::remove_reference_t<Fn>;
    visitCanvasesWith([](void* context, const UiVisit& v) { (*static_cast<F*>(context))(v); },
                      const_cast<void*>(static_cast<const void*>(&visit)));
}

// Lays nothing out: call layoutCanvases() first.
void buildDrawList(UiDrawList& out);

}  // namespace platform
