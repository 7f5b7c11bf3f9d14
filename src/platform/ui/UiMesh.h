#pragma once

// Triangles an interface element draws, in its object's local units, each run with the image it
// samples (null: plain colour).

#include "platform/math/Math.h"

#include <vector>

namespace platform {

class UiTexture;

struct UiVertex {
    Vec3 position{0};
    Vec2 uv{0};
    Color color;
};

class UiMesh {
public:
    struct Run {
        const UiTexture* texture = nullptr;
        size_t first = 0;  // vertices, three per triangle
        size_t count = 0;
    };

    void clear() {
        vertices_.clear();
        runs_.clear();
    }
    void triangle(const UiTexture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // An axis-aligned quad; uvMin is sampled at the top-left corner.
    void quad(const UiTexture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return vertices_.empty(); }

private:
    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace platform
