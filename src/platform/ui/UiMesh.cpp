/*
 * Groups triangles into runs, so that consecutive ones sampling the same image can be drawn
 * together.
 */
#include "platform/ui/UiMesh.h"

namespace platform {

void UiMesh::triangle(const UiTexture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    // Only the last run is compared, which keeps the drawing order: images A, B, A give three
    // runs, not two.
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    runs_.back().count += 3;
}

void UiMesh::quad(const UiTexture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    if (max.x <= min.x || max.y <= min.y) return;
    // Positions grow upward while v grows downward, so the bottom corners take uvMax.y.
    const UiVertex bl{{min.x, min.y, 0}, {uvMin.x, uvMax.y}, color};
    const UiVertex tl{{min.x, max.y, 0}, {uvMin.x, uvMin.y}, color};
    const UiVertex tr{{max.x, max.y, 0}, {uvMax.x, uvMin.y}, color};
    const UiVertex br{{max.x, min.y, 0}, {uvMax.x, uvMax.y}, color};
    triangle(texture, bl, tl, tr);
    triangle(texture, bl, tr, br);
}

}  // namespace platform
