/*
 * Checks the geometry of the built-in meshes straight from their vertex and index arrays, with no
 * GL context needed. Names are resolved through the asset type as well as through Mesh::builtin(),
 * and both must lead to the same object. The shape tests then take triangles in index order and
 * derive their facing from the winding.
 */
#include "platform/render/Mesh.h"

#include <gmock/gmock.h>

#include <string>

using namespace platform;
using ::testing::HasSubstr;

namespace {

TEST(Meshes, SceneFilesNameBuiltInMeshes) {
    const AssetType& type = Mesh::assetType();
    ASSERT_TRUE(type.load);
    for (const std::string& name : Mesh::builtinNames()) {
        std::string error;
        std::shared_ptr<Asset> asset = type.load(name, error);
        ASSERT_NE(asset, nullptr) << name << ": " << error;
        EXPECT_TRUE(type.accepts(*asset));
        // Shared: every load of a name gives the same mesh.
        EXPECT_EQ(asset, Mesh::builtin(name));
    }
    std::string error;
    EXPECT_EQ(type.load("Teapot", error), nullptr);
    // A failed load returns null and explains itself: the text quotes the name asked for and
    // mentions a mesh that does exist.
    EXPECT_THAT(error, HasSubstr("unknown mesh \"Teapot\""));
    EXPECT_THAT(error, HasSubstr("Cylinder"));
}

// Convex primitives: every triangle must face away from the centre, or the renderer culls it.
TEST(Meshes, ClosedPrimitivesFaceOutwardsAndFitTheirSize) {
    // Extents are half sizes, so the capsule with 1.0 in y is two units tall.
    const struct {
        const char* name;
        Vec3 extents;
    } cases[] = {
        {"Box", {0.5f, 0.5f, 0.5f}},  {"Sphere", {0.5f, 0.5f, 0.5f}},  {"Cylinder", {0.5f, 0.5f, 0.5f}},
        {"Cone", {0.5f, 0.5f, 0.5f}}, {"Capsule", {0.5f, 1.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::builtin(c.name);
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        int inward = 0;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3 a = mesh->vertices[mesh->indices[i]].position;
            const Vec3 b = mesh->vertices[mesh->indices[i + 1]].position;
            const Vec3 d = mesh->vertices[mesh->indices[i + 2]].position;
            // The winding gives the normal. For (0.5,-0.5,-0.5), (0.5,0.5,-0.5), (0.5,0.5,0.5) the
            // edges are (0,1,0) and (0,1,1), and their cross product is (1,0,0), pointing out of
            // the box's +x side.
            const Vec3 n = glm::cross(b - a, d - a);
            // Compares the normal with the direction from the centre to the triangle's middle.
            // Zero counts as inward, which also catches triangles without area.
            if (glm::dot(n, (a + b + d) / 3.0f - mesh->boundsCenter()) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_NEAR(mesh->boundsExtents().x, c.extents.x, 1e-4f);
        EXPECT_NEAR(mesh->boundsExtents().y, c.extents.y, 1e-4f);
        EXPECT_NEAR(mesh->boundsExtents().z, c.extents.z, 1e-4f);
        EXPECT_NEAR(glm::length(mesh->boundsCenter()), 0, 1e-4f);
    }
}

TEST(Meshes, FlatPrimitivesFaceTheirDocumentedWay) {
    const struct {
        const char* name;
        Vec3 normal;
    } cases[] = {{"Plane", {0, 1, 0}}, {"Quad", {0, 0, -1}}};
    for (const auto& c : cases) {
        auto mesh = Mesh::builtin(c.name);
        ASSERT_EQ(mesh->indices.size(), 6u);
        const Vec3 a = mesh->vertices[mesh->indices[0]].position;
        const Vec3 b = mesh->vertices[mesh->indices[1]].position;
        const Vec3 d = mesh->vertices[mesh->indices[2]].position;
        // The sign alone matters, so the cross product needs no normalizing.
        EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.normal), 0) << c.name;
    }
}

TEST(Meshes, CompositesKeepTheirPartsApart) {
    for (const char* name : {"CashBundle", "Crate"}) {
        auto mesh = Mesh::builtin(name);
        ASSERT_EQ(mesh->subMeshes.size(), 2u) << name;
        EXPECT_EQ(mesh->subMeshes[0].firstIndex, 0u);
        EXPECT_GT(mesh->subMeshes[0].indexCount, 0u);
        // The second part begins where the first ends and runs to the end of the index array, so
        // the parts neither overlap nor leave indices undrawn.
        EXPECT_EQ(mesh->subMeshes[1].firstIndex, mesh->subMeshes[0].indexCount);
        EXPECT_EQ(mesh->subMeshes[1].firstIndex + mesh->subMeshes[1].indexCount, mesh->indices.size());
    }
}

}  // namespace
