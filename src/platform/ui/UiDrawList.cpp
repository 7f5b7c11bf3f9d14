#include "platform/ui/UiDrawList.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

namespace {

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(Canvas& canvas, SceneObject& o, bool clipped, ScreenRect clip,
           const std::function<void(const UiVisit&)>& visit) {
    if (!o.activeInHierarchy()) return;
    if (auto* nested = o.getComponent<Canvas>(); nested && nested != &canvas && !nested->enabled()) return;
    visit({&canvas, &o, clipped, clip});
    if (auto* mask = o.getComponent<RectMask>();
        mask && mask->enabled() && canvas.mode() == CanvasMode::ScreenSpace)
        if (auto* rt = o.getComponent<RectTransform>()) {
            const UiRect r = rt->screenRect();
            const ScreenRect own{r.min.x, r.min.y, r.size.x, r.size.y};
            clip = clipped ? Intersect(clip, own) : own;
            clipped = true;
        }
    for (SceneObject* child : o.children())
        Visit(canvas, *child, clipped, clip, visit);
}

}  // namespace

void visitCanvases(const std::function<void(const UiVisit&)>& visit) {
    for (Canvas* canvas : Canvas::roots())
        Visit(*canvas, canvas->object(), false, {}, visit);
}

void buildDrawList(UiDrawList& out) {
    out.clear();
    UiMesh mesh;
    std::vector<Component*> graphics;
    visitCanvases([&](const UiVisit& v) {
        const bool world = v.canvas->mode() == CanvasMode::WorldSpace;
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
                const bool same =
                    cmd && cmd->texture == run.texture && cmd->world == world && cmd->layer == layer &&
                    cmd->clipped == v.clipped &&
                    (!v.clipped || (cmd->clip.x == v.clip.x && cmd->clip.y == v.clip.y &&
                                    cmd->clip.width == v.clip.width && cmd->clip.height == v.clip.height));
                if (!same) {
                    out.commands.push_back(
                        {run.texture, world, layer, v.clipped, v.clip, out.vertices.size(), 0});
                    cmd = &out.commands.back();
                }
                for (size_t i = run.first; i < run.first + run.count; ++i) {
                    UiVertex vertex = mesh.vertices()[i];
                    vertex.position = Vec3(m * Vec4(vertex.position, 1));
                    if (!world) vertex.position.z = 0;
                    out.vertices.push_back(vertex);
                }
                cmd->count += run.count;
            }
        }
    });
}

}  // namespace platform
