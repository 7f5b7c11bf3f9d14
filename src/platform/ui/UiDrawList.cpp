/*
 * Walks each root canvas depth first and gathers the graphics' meshes into one vertex buffer with
 * a list of draw commands. Visit() hands every shown object to a callback along with the clip
 * inherited from its ancestors, and buildDrawList() is such a callback. Drawing order is kept, so
 * a run can join the last command but no earlier one. Function-level statics hold the scratch
 * data, so neither walks nor builds may overlap.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/log/Assert.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

namespace {

// Rectangles that do not meet give a size of zero, not a negative one: 0 to 100 against 150 to 250
// has width max(0, -50).
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip is passed by value, so a mask narrows it for its own subtree and leaves siblings
// untouched. Elements below an enabled nested canvas are still reported with the root canvas.
void Visit(Canvas& canvas, SceneObject& o, bool clipped, ScreenRect clip, UiVisitor visit, void* context) {
    if (!o.activeInHierarchy()) return;
    if (auto* nested = o.getComponent<Canvas>(); nested && nested != &canvas && !nested->enabled()) return;
    // Comes before the object's own mask is applied: that mask clips its children, not the
    // graphics beside it.
    visit(context, {&canvas, &o, clipped, clip});
    if (auto* mask = o.getComponent<RectMask>();
        mask && mask->enabled() && canvas.mode() == CanvasMode::ScreenSpace)
        if (auto* rt = o.getComponent<RectTransform>()) {
            const UiRect r = rt->screenRect();
            const ScreenRect own{r.min.x, r.min.y, r.size.x, r.size.y};
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
        }
    for (SceneObject* child : o.children())
        Visit(canvas, *child, clipped, clip, visit, context);
}

}  // namespace

void visitCanvasesWith(UiVisitor visitor, void* context) {
    // Kept between walks; visitors only read, so no walk starts inside another.
    static std::vector<Canvas*> canvases;
    static bool walking = false;
    // A nested walk would refill the shared vector while the outer loop is still iterating over
    // it.
    ORBIT_ASSERT(!walking, "a canvas walk started inside another");
    walking = true;
    Canvas::roots(canvases);
    for (Canvas* canvas : canvases)
        Visit(*canvas, canvas->object(), false, {}, visitor, context);
    walking = false;
}

void buildDrawList(UiDrawList& out) {
    out.clear();
    // Kept from frame to frame, so that drawing allocates nothing once they have grown.
    static UiMesh mesh;
    static std::vector<Component*> graphics;
    visitCanvases([&](const UiVisit& v) {
        const bool world = v.canvas->mode() == CanvasMode::WorldSpace;
        // Descendants inherit this clip or a smaller one, so they are dropped here too when their
        // turn comes.
        if (v.clipped && (v.clip.width <= 0 || v.clip.height <= 0)) return;
        graphics.clear();
        v.object->getComponents(Graphic::staticType(), graphics);
        for (Component* c : graphics) {
            auto* g = static_cast<Graphic*>(c);
            if (!g->isActiveAndEnabled() || g->drawnColor().a <= 0) continue;
            mesh.clear();
            g->build(mesh);
            if (mesh.empty()) continue;
            const Mat4& m = v.object->localToWorld();
            for (const UiMesh::Run& run : mesh.runs()) {
                UiDrawCommand* cmd = out.commands.empty() ? nullptr : &out.commands.back();
                const int layer = world ? v.canvas->object().layer() : 0;
                // Runs with textures A, A, B, A and otherwise equal state become three commands:
                // the last A must stay above B.
                const bool same =
                    cmd && cmd->texture == run.texture && cmd->world == world && cmd->layer == layer &&
                    cmd->clipped == v.clipped &&
                    (!v.clipped || (cmd->clip.x == v.clip.x && cmd->clip.y == v.clip.y &&
                                    cmd->clip.width == v.clip.width && cmd->clip.height == v.clip.height));
                if (!same) {
                    out.commands.push_back(
                        {run.texture, world, layer, v.clipped, v.clip, out.vertices.size(), 0});
                    // Fetched again because push_back may have moved the commands.
                    cmd = &out.commands.back();
                }
                // The buffer grows before dst is taken, as resizing can move it. Appending at the
                // end also keeps each command's vertices contiguous, so raising its count is
                // enough.
                const size_t at = out.vertices.size();
                out.vertices.resize(at + run.count);
                const UiVertex* src = mesh.vertices().data() + run.first;
                UiVertex* dst = out.vertices.data() + at;
                if (world) {
                    for (size_t i = 0; i < run.count; ++i) {
                        dst[i] = src[i];
                        dst[i].position = Vec3(m * Vec4(src[i].position, 1));
                    }
                } else {
                    // Mesh vertices lie in the element's plane: only the x/y part of its transform counts.
                    for (size_t i = 0; i < run.count; ++i) {
                        // With a scale of 2 and an offset of (100, 50), the point (10, 5) lands on
                        // pixel (120, 60).
                        const Vec3 p = src[i].position;
                        dst[i] = src[i];
                        dst[i].position = {m[0].x * p.x + m[1].x * p.y + m[3].x,
                                           m[0].y * p.x + m[1].y * p.y + m[3].y, 0};
                    }
                }
                cmd->count += run.count;
            }
        }
    });
}

}  // namespace platform
