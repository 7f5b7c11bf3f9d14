/*
 * Holds triangle geometry, derives its bounds and resolves mesh names from scene files. Builder
 * appends vertices and indices to a mesh, splitting the indices into parts, and finish() ends the
 * work by calling changed(), which updates the bounds and the version. Code that edits the vectors
 * directly has to call changed() itself.
 */
#include "platform/render/Mesh.h"

#include "platform/render/Gl.h"

#include <algorithm>
#include <cmath>

namespace platform {

ORBIT_REGISTER_ASSET(Mesh)

namespace {
// Scene files name built-in meshes: "mesh": "Cylinder".
[[maybe_unused]] const bool g_meshLoader = [] {
    // Needs the Mesh type to be registered by now, so this stays below the registration: statics
    // in one source file are initialized from top to bottom.
    AssetType* type = TypeRegistry::instance().findAssetType("Mesh");
    type->load = [](std::string_view text, std::string& error) -> std::shared_ptr<Asset> {
        if (auto mesh = Mesh::builtin(text)) return mesh;
        error = "unknown mesh \"" + std::string(text) + "\" (built-in meshes:";
        for (const std::string& name : Mesh::builtinNames())
            error += " " + name;
        error += ")";
        return nullptr;
    };
    return true;
}();
}  // namespace

Mesh::~Mesh() {
    // GL object names mean something only in the context that made them. After a context change
    // the same numbers could belong to other objects, so they are dropped without a delete call.
    if (gpu_.generation != gl::contextGeneration() || !gl::loaded()) return;
    if (gpu_.vao) gl::DeleteVertexArrays(1, &gpu_.vao);
    if (gpu_.vbo) gl::DeleteBuffers(1, &gpu_.vbo);
    if (gpu_.ibo) gl::DeleteBuffers(1, &gpu_.ibo);
}

void Mesh::changed() {
    // A mesh without parts gets one covering all its indices. An existing list is kept as it is,
    // so a caller that changes the index count must bring the parts up to date too.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
    computeBounds();
    ++version_;
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsCenter_ = boundsExtents_ = Vec3{0};
        boundingRadius_ = 0;
        return;
    }
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    boundsExtents_ = (hi - lo) * 0.5f;
    // The radius needs a second pass because it is measured from the finished centre to the
    // farthest vertex. A unit box has extents of 0.5 and a radius of about 0.866. Comparing
    // squares leaves a single root for the end.
    float r2 = 0;
    for (const MeshVertex& v : vertices) {
        const Vec3 d = v.position - boundsCenter_;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundingRadius_ = std::sqrt(r2);
}

// --- builder --------------------------------------------------------------------------------------

void Mesh::Builder::beginPart() {
    // Closes the part before, even an empty one, so part numbers stay as the caller counts them.
    const auto count = static_cast<uint32_t>(mesh_.indices.size());
    mesh_.subMeshes.push_back({partStart_, count - partStart_});
    partStart_ = count;
}

uint32_t Mesh::Builder::vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.vertices.push_back({position, math::Normalized(normal), uv, color_});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void Mesh::Builder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.vertices;
    // The cross product is twice the area in length, so the limit drops triangles smaller than
    // about 5e-8 square units. If it points against the summed normals, swapping b and c reverses
    // the winding.
    const Vec3 faceNormal = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const Vec3 wanted = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(faceNormal, faceNormal) < 1e-14f) return;  // degenerate (a pole of a sphere)
    if (glm::dot(faceNormal, wanted) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void Mesh::Builder::quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Splits along the diagonal from a to c. Each half is oriented on its own, so the corners may
    // run either way round, but they must not be given crosswise.
    triangle(a, b, c);
    triangle(a, c, d);
}

void Mesh::Builder::face(Vec3 corner, Vec3 edgeU, Vec3 edgeV, Vec3 normal) {
    const uint32_t a = vertex(corner, normal, {0, 0});
    const uint32_t b = vertex(corner + edgeU, normal, {1, 0});
    const uint32_t c = vertex(corner + edgeU + edgeV, normal, {1, 1});
    const uint32_t d = vertex(corner + edgeV, normal, {0, 1});
    quad(a, b, c, d);
}

// Every face gets four vertices of its own, giving 24 vertices and at most 36 indices, so no
// normal is shared across an edge and the edges stay sharp. The edge directions decide how the
// texture lies; the winding follows from the normal in triangle().
void Mesh::Builder::box(Vec3 center, Vec3 size) {
    const Vec3 h = size * 0.5f;
    const Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
    const Vec3 lo = center - h;
    face(lo + x, z, y, {1, 0, 0});       // +x
    face(lo + z, -z, y, {-1, 0, 0});     // -x
    face(lo + y, x, z, {0, 1, 0});       // +y
    face(lo + z, x, -z, {0, -1, 0});     // -y
    face(lo + z + x, -x, y, {0, 0, 1});  // +z
    face(lo, x, y, {0, 0, -1});          // -z
}

void Mesh::Builder::finish() {
    const auto count = static_cast<uint32_t>(mesh_.indices.size());
    // Skips an empty last part unless the mesh would have none at all. With beginPart() called
    // after 36 indices and 12 more added, the parts are {0, 36} and {36, 12}.
    if (count > partStart_ || mesh_.subMeshes.empty())
        mesh_.subMeshes.push_back({partStart_, count - partStart_});
    partStart_ = count;
    mesh_.changed();
}

}  // namespace platform
