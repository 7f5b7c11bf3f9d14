#pragma once

// Triangle meshes. The built-in primitives are made once and shared: Mesh::builtin("Cylinder"), and
// scene files name them the same way ("mesh": "Cylinder"). Sizes fit a unit cube centred on the
// origin unless noted (Capsule is 2 tall like its collider; Plane lies flat facing +y).
//
// A mesh may have parts (sub-meshes), each drawn with its own material when the renderer has one
// for it: a cash bundle's band, a crate's frame.

#include "platform/math/Math.h"
#include "platform/reflect/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color;  // multiplies the material colour; parts of a composite are shaded apart this way
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh : public Asset {
    ORBIT_ASSET(Mesh)
public:
    Mesh() = default;
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Cup, CashBundle, Crate; null for another name.
    static std::shared_ptr<Mesh> builtin(std::string_view name);
    static const std::vector<std::string>& builtinNames();

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles (a, b, c) with cross(b - a, c - a) pointing outwards
    std::vector<SubMesh> subMeshes;

    // Call after changing the vertices or indices: recomputes the bounds and re-uploads.
    void changed();
    Vec3 boundsCenter() const { return boundsCenter_; }
    Vec3 boundsExtents() const { return boundsExtents_; }  // half sizes
    float boundingRadius() const { return boundingRadius_; }
    uint64_t version() const { return version_; }

    // GL side, kept by the renderer.
    struct Gpu {
        unsigned vao = 0, vbo = 0, ibo = 0;
        unsigned generation = 0;
        uint64_t version = 0;
    };
    Gpu& gpu() const { return gpu_; }

    // Appends geometry with outward-facing triangles; used by the primitives and open for custom meshes.
    class Builder {
    public:
        explicit Builder(Mesh& mesh) : mesh_(mesh) {}
        // Starts a new part; geometry before the first call is part 0.
        void beginPart();
        void setColor(Color c) { color_ = c; }
        uint32_t vertex(Vec3 position, Vec3 normal, Vec2 uv);
        // Orders the corners so the triangle faces where its vertices' normals point.
        void triangle(uint32_t a, uint32_t b, uint32_t c);
        // Corners in order around the quad.
        void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
        // A flat quad from a corner and two edges, facing `normal`.
        void face(Vec3 corner, Vec3 edgeU, Vec3 edgeV, Vec3 normal);
        void box(Vec3 center, Vec3 size);
        void finish();  // closes the last part and computes the bounds

    private:
        Mesh& mesh_;
        Color color_;
        uint32_t partStart_ = 0;
    };

private:
    void computeBounds();

    Vec3 boundsCenter_{0};
    Vec3 boundsExtents_{0};
    float boundingRadius_ = 0;
    uint64_t version_ = 1;
    mutable Gpu gpu_;
};

}  // namespace platform
