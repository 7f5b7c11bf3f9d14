/*
 * Exercises the switch between a material several renderers share and a copy that belongs to one
 * of them. A shared material goes in through setSharedMaterial(), the first call to material()
 * swaps in a private copy, and sharedMaterial() then reports that copy. The tests write through
 * material() and check that the original and its other users keep their values. Lines follow the
 * same scheme as meshes.
 */
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

class Materials : public testing_support::EngineFixture {
protected:
    MeshRenderer* renderer(const std::shared_ptr<Material>& material) {
        auto* r = make("Thing")->addComponent<MeshRenderer>();
        r->mesh = Mesh::builtin("Box");
        r->setSharedMaterial(material);
        return r;
    }
};

TEST_F(Materials, AnOwnCopyChangesOneRendererOnly) {
    auto belt = Material::create({0.3f, 0.3f, 0.3f, 1}, TexturePattern::Stripes);
    MeshRenderer* a = renderer(belt);
    MeshRenderer* b = renderer(belt);

    // The first call takes the copy; the two writes after it land in that same copy.
    a->material().setMainTextureOffset({0.25f, 0});
    a->material().setMainTextureScale({4, 1});
    a->material().color = {1, 0, 0, 1};

    EXPECT_EQ(belt->mainTextureOffset(), Vec2(0, 0));
    EXPECT_EQ(belt->mainTextureScale(), Vec2(1, 1));
    EXPECT_EQ(belt->color, Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(b->sharedMaterial(), belt);
    EXPECT_NE(a->sharedMaterial(), belt);
    EXPECT_EQ(a->sharedMaterial()->mainTextureOffset(), Vec2(0.25f, 0));
    // The pattern was not written through the copy, so finding Stripes here shows that a copy
    // starts from the values of its source.
    EXPECT_EQ(a->sharedMaterial()->pattern, TexturePattern::Stripes);
    // Asking again gives the same copy, not a fresh one.
    Material* first = &a->material();
    EXPECT_EQ(&a->material(), first);
}

TEST_F(Materials, TheMainTextureIsTheOnlyTexturePropertyByName) {
    auto belt = Material::create({0.3f, 0.3f, 0.3f, 1}, TexturePattern::Stripes);
    EXPECT_TRUE(belt->setTextureOffset("_MainTex", {0.5f, -1}));
    EXPECT_EQ(belt->mainTextureOffset(), Vec2(0.5f, -1));

    // Opened before the refused call, so that the count below sees the error it logs.
    Log::Capture log;
    EXPECT_FALSE(belt->setTextureOffset("_BumpMap", {3, 3}));
    EXPECT_EQ(belt->mainTextureOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

TEST_F(Materials, AssigningAMaterialMakesItSharedAgain) {
    auto red = Material::create({1, 0, 0, 1});
    MeshRenderer* r = renderer(red);
    r->material().color = {0, 1, 0, 1};
    EXPECT_TRUE(r->hasOwnMaterial());
    auto juice = Material::create({0.9f, 0.2f, 0.3f, 1});
    r->setMaterial(juice);
    EXPECT_FALSE(r->hasOwnMaterial());
    EXPECT_EQ(r->sharedMaterial(), juice);
    // juice keeps its zero offset only if this write goes to a new copy, so the assignment above
    // must also have ended the ownership left from red.
    r->material().textureOffset = {0.5f, 0};
    EXPECT_EQ(juice->textureOffset, Vec2(0, 0));
}

TEST_F(Materials, ATemplateCopySharesTheMaterialUntilItTakesItsOwn) {
    auto white = Material::create({1, 1, 1, 1});
    MeshRenderer* original = renderer(white);
    SceneObject* copy = world().copy(original->object());
    auto* r = copy->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), white);
    EXPECT_EQ(r->mesh, original->mesh);
    // The copied object shares white up to this call; neither white nor the original renderer may
    // notice the write.
    r->material().color = {0, 0, 1, 1};
    EXPECT_EQ(white->color, Color(1, 1, 1, 1));
    EXPECT_EQ(original->sharedMaterial(), white);
}

TEST_F(Materials, MeshPartsFallBackToTheMainMaterial) {
    auto body = Material::create({0, 1, 0, 1});
    auto band = Material::create({1, 1, 1, 1});
    MeshRenderer* r = renderer(body);
    r->mesh = Mesh::builtin("CashBundle");
    ASSERT_EQ(r->mesh->subMeshes.size(), 2u);
    EXPECT_EQ(r->materialForPart(1), body.get());
    // The list starts at the second part: entry 0 serves part 1, and part 0 stays with the main
    // material. Part 5 is past the single entry, so it falls back to the main material too.
    r->partMaterials = {band};
    EXPECT_EQ(r->materialForPart(0), body.get());
    EXPECT_EQ(r->materialForPart(1), band.get());
    EXPECT_EQ(r->materialForPart(5), body.get());
}

TEST_F(Materials, LinesTakeTheirOwnCopyTheSameWay) {
    auto arrows = Material::create({1, 1, 1, 1}, TexturePattern::Chevrons);
    auto* line = make("Arrow")->addComponent<LineRenderer>();
    line->setSharedMaterial(arrows);
    line->material().textureScale = {8, 1};
    EXPECT_EQ(arrows->textureScale, Vec2(1, 1));
    EXPECT_EQ(line->sharedMaterial()->textureScale, Vec2(8, 1));
}

TEST_F(Materials, MaterialFieldsAreDeclaredForSceneFiles) {
    // Scene files refer to these fields by name, so renaming one in the declaration makes the
    // lookup below return null.
    const RecordInfo* info = detail::RecordInfoOf<Material>();
    for (const char* name :
         {"color", "pattern", "patternColor", "textureScale", "textureOffset", "transparent", "unlit"})
        EXPECT_NE(info->findField(name), nullptr) << name;
    EXPECT_EQ(info->findField("pattern")->type->kind, ValueKind::Enum);
}

}  // namespace
