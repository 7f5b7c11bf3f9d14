#include "RenderFixture.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

#include <string>

using namespace platform;

namespace {

// Rows of cash bundles (a body and a band, two parts) on a floor, seen from above, as a full cafe's
// tables hold them. Most bodies share one look, some through copies of the material that look the
// same; every seventh has a look of its own; every third row is glass.
class Instancing : public testing_support::RenderFixture {
protected:
    static constexpr int kColumns = 10;

    void scatter(int count, bool glass = false) {
        World::instance().clear();
        camera({0, 9, -6}, {0, 0, 0.5f});
        sun({55, 30, 0});
        box("Floor", {0, -0.5f, 0}, {0.6f, 0.6f, 0.55f, 1}, {14, 1, 14});
        const auto body = Material::create({0.25f, 0.65f, 0.3f, 1});
        const auto other = Material::create({0.8f, 0.3f, 0.2f, 1});
        const auto band = Material::create({0.95f, 0.85f, 0.4f, 1});
        const auto clear = Material::create({0.3f, 0.5f, 0.9f, 0.5f});
        clear->transparent = true;
        for (int i = 0; i < count; ++i) {
            const int row = i / kColumns, column = i % kColumns;
            SceneObject* o = World::instance().createObject("Bundle" + std::to_string(i));
            o->setPosition(
                {(column - 4.5f) * 0.9f, 0.2f + 0.01f * static_cast<float>(i % 3), (row - 4.5f) * 0.9f});
            o->setEulerAngles({static_cast<float>(i % 4) * 10.0f, static_cast<float>(i) * 37.0f, 0});
            o->setLocalScale({0.7f, 0.5f + 0.1f * static_cast<float>(i % 3), 0.9f});
            auto* r = o->addComponent<MeshRenderer>();
            r->mesh = Mesh::builtin("CashBundle");
            if (glass && row % 3 == 2) {
                r->setSharedMaterial(clear);
            } else if (i % 7 == 6) {
                r->setSharedMaterial(other);
            } else {
                r->setSharedMaterial(body);
                if (i % 2) r->material();  // its own copy, still the same look
            }
            r->partMaterials = {band};
        }
    }

    static RenderStats drawn() {
        drawFrame();
        return Renderer::instance().stats();
    }
};

TEST_F(Instancing, DrawCallsStayTheSameAsIdenticalItemsAreAdded) {
    ORBIT_REQUIRE_GPU();
    struct Case {
        bool shadows;
        int drawCalls;  // floor, the two looks of the body, the band; the shadow map's floor and parts
    };
    for (const Case& c : {Case{false, 4}, Case{true, 7}}) {
        SCOPED_TRACE(c.shadows ? "with shadows" : "without shadows");
        RenderSettings::instance().shadows = c.shadows;
        scatter(10);
        const RenderStats few = drawn();
        scatter(100);
        const RenderStats many = drawn();
        EXPECT_EQ(few.meshesDrawn, 1 + 10 * 2);
        EXPECT_EQ(many.meshesDrawn, 1 + 100 * 2);
        EXPECT_EQ(few.drawCalls, c.drawCalls);
        EXPECT_EQ(many.drawCalls, c.drawCalls);

        // Drawn one by one, every bundle costs its two parts (and their shadows).
        RenderSettings::instance().instancing = false;
        const int perBundle = c.shadows ? 4 : 2;
        EXPECT_EQ(drawn().drawCalls, 1 + (c.shadows ? 1 : 0) + 100 * perBundle);
        RenderSettings::instance().instancing = true;
    }
}

TEST_F(Instancing, TheInstancedPictureIsThePictureDrawnOneByOne) {
    ORBIT_REQUIRE_GPU();
    scatter(60, true);
    const Image instanced = drawFrame();
    const int instancedCalls = Renderer::instance().stats().drawCalls;
    RenderSettings::instance().instancing = false;
    const Image single = drawFrame();
    const int singleCalls = Renderer::instance().stats().drawCalls;

    ASSERT_EQ(instanced.pixels.size(), single.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < single.pixels.size(); i += 4)
        if (instanced.pixels[i] != single.pixels[i] || instanced.pixels[i + 1] != single.pixels[i + 1] ||
            instanced.pixels[i + 2] != single.pixels[i + 2])
            ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(testing_support::Measure(single).distinctColors, 100);  // bundles, bands, glass and shadows
    EXPECT_LT(instancedCalls * 10, singleCalls);
}

}  // namespace
