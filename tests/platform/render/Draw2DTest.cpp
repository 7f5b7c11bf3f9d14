/*
 * Tests immediate-mode drawing of screen and world triangles at two levels. The list tests inspect
 * what Draw2D has gathered without rendering, while the drawing tests need a GPU, render a frame
 * and read single pixels back. Submissions collect in static lists that last for one frame, so the
 * list tests discard leftovers first, and a test that draws twice calls step in between. Screen
 * coordinates count pixels from the bottom left.
 */
#include "RenderFixture.h"

#include "platform/log/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Renderer.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

using namespace platform;
using testing_support::PixelAt;

namespace {

// Two triangles covering [x0, x1] x [y0, y1] in pixels; v = 0 at the top edge, as a UI draws images.
std::vector<ScreenVertex> Rect(float x0, float y0, float x1, float y1, Color c) {
    // The two triangles share the diagonal from (x0, y0) to (x1, y1). Six vertices per rectangle
    // is the figure behind the counts in the list tests. As y grows upwards, the top edge y1 is
    // the one that gets v = 0.
    return {{{x0, y0}, {0, 1}, c}, {{x1, y0}, {1, 1}, c}, {{x1, y1}, {1, 0}, c},
            {{x0, y0}, {0, 1}, c}, {{x1, y1}, {1, 0}, c}, {{x0, y1}, {0, 0}, c}};
}

// Alpha is not compared. The default tolerance of 0.02 is about 5 steps of an 8-bit channel, which
// leaves room for rounding.
void ExpectColor(Color actual, Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class Draw2DLists : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The lists are static, so triangles left by an earlier test would otherwise shift the
        // batch and vertex counts.
        Draw2D::discard();
    }
};

TEST_F(Draw2DLists, MergesSubmissionsThatShareTextureLayerAndScissor) {
    const auto a = Rect(0, 0, 10, 10, {1, 0, 0, 1});
    const ScreenRect clip{0, 0, 5, 5};
    Draw2D::screenTriangles(a);
    Draw2D::screenTriangles(a);
    // The first two calls agree in everything and merge. A scissor starts a second batch, shared
    // by the two clipped calls, and layer 7 with no scissor starts a third.
    Draw2D::screenTriangles(a, 0, &clip);
    Draw2D::screenTriangles(a, 0, &clip);
    Draw2D::screenTriangles(a, 0, nullptr, 7);
    const auto& list = Draw2D::submitted().screen;
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].count, 12u);
    EXPECT_TRUE(list.batches[1].scissored);
    // first is an index into the shared vertex array: the opening batch holds 2 x 6 = 12 vertices,
    // so the next begins at 12. All five calls together give 30.
    EXPECT_EQ(list.batches[1].first, 12u);
    EXPECT_EQ(list.batches[2].layer, 7);
    EXPECT_EQ(list.vertices.size(), 30u);
}

TEST_F(Draw2DLists, ListsLastOneFrameEvenWhenNothingDraws) {
    Draw2D::screenTriangles(Rect(0, 0, 10, 10, {1, 1, 1, 1}));
    Draw2D::worldTriangles(std::vector<WorldVertex>(3));
    EXPECT_EQ(Draw2D::submitted().screen.vertices.size(), 6u);
    // Nothing was rendered in this frame, so the clearing must come from the step itself;
    // otherwise a frame without drawing would let the lists grow.
    step();
    EXPECT_TRUE(Draw2D::submitted().screen.vertices.empty());
    EXPECT_TRUE(Draw2D::submitted().world.vertices.empty());
    Draw2D::screenTriangles(Rect(0, 0, 10, 10, {1, 1, 1, 1}));
    // Six rather than twelve: the new frame's list starts over instead of adding to the old one.
    EXPECT_EQ(Draw2D::submitted().screen.vertices.size(), 6u);
}

TEST_F(Draw2DLists, DropsIncompleteTrianglesAndBadLayers) {
    Log::Capture log;
    // Five vertices are one whole triangle and two left over. The first three are kept and the
    // remainder is dropped.
    Draw2D::screenTriangles(std::vector<ScreenVertex>(5));
    // Three vertices make a whole triangle, so the layer alone is the reason for this refusal.
    Draw2D::worldTriangles(std::vector<WorldVertex>(3), 0, 32);
    EXPECT_EQ(Draw2D::submitted().screen.vertices.size(), 3u);
    EXPECT_TRUE(Draw2D::submitted().world.vertices.empty());
    EXPECT_TRUE(log.contains("layer 32"));
}

TEST_F(Draw2DLists, RefusesBadTexturesWithAReason) {
    Log::Capture log;
    // 2 x 2 pixels of four bytes each. The refusals below come from the size or the pointer, not
    // from too little data.
    const std::array<uint8_t, 16> pixels{};
    // A failed creation returns 0, the same value that the untextured submissions in this file
    // pass as their texture.
    EXPECT_EQ(Draw2D::createTexture(0, 4, pixels.data()), 0u);
    EXPECT_EQ(Draw2D::createTexture(2, 2, nullptr), 0u);
    const TextureId t = Draw2D::createTexture(2, 2, pixels.data());
    ASSERT_NE(t, 0u);
    EXPECT_EQ(Draw2D::textureWidth(t), 2);
    // The region must fit entirely: x 1 plus width 1 reaches the edge at 2 and is accepted, while
    // width 2 on the next line would reach 3.
    EXPECT_TRUE(Draw2D::updateTexture(t, 1, 1, 1, 1, pixels.data()));
    EXPECT_FALSE(Draw2D::updateTexture(t, 1, 1, 2, 1, pixels.data()));
    EXPECT_FALSE(Draw2D::updateTexture(t + 100, 0, 0, 1, 1, pixels.data()));
    EXPECT_TRUE(log.contains("outside the 2x2 texture"));
    Draw2D::destroyTexture(t);
    EXPECT_FALSE(Draw2D::textureExists(t));
}

class Draw2DDrawing : public testing_support::RenderFixture {};

TEST_F(Draw2DDrawing, ScreenTrianglesLandOnTheirPixelsFromTheBottomLeft) {
    ORBIT_REQUIRE_GPU();
    Draw2D::screenTriangles(Rect(10, 10, 50, 30, {1, 0, 0, 1}));
    const Image frame = drawFrame();
    ASSERT_EQ(frame.width, kWidth);
    ExpectColor(PixelAt(frame, 30, 20), {1, 0, 0, 1});
    // The mirrored height. It would be red if y were counted from the top, so it pins down the
    // direction of the axis.
    ExpectColor(PixelAt(frame, 30, kHeight - 20), {0, 0, 0, 1});
    ExpectColor(PixelAt(frame, 60, 20), {0, 0, 0, 1});
}

TEST_F(Draw2DDrawing, TextureRowZeroIsSampledAtVZero) {
    ORBIT_REQUIRE_GPU();
    // Row 0: red, green; row 1: blue, white.
    const std::array<uint8_t, 16> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Nearest filtering keeps the four texels unmixed. Stretched over 100 x 100 pixels, each fills
    // a 50 x 50 block, and the samples at 25 and 75 hit the block centres.
    const TextureId t = Draw2D::createTexture(2, 2, pixels.data(), TextureFilter::Nearest);
    Draw2D::screenTriangles(Rect(0, 0, 100, 100, {1, 1, 1, 1}), t);
    const Image frame = drawFrame();
    ExpectColor(PixelAt(frame, 25, 75), {1, 0, 0, 1});  // top left
    ExpectColor(PixelAt(frame, 75, 75), {0, 1, 0, 1});
    ExpectColor(PixelAt(frame, 25, 25), {0, 0, 1, 1});  // bottom left
    ExpectColor(PixelAt(frame, 75, 25), {1, 1, 1, 1});

    // An update shows in the next frame.
    const std::array<uint8_t, 4> yellow{255, 255, 0, 255};
    // Replaces only the texel at column 0, row 0, so the top left block turns from red to yellow.
    ASSERT_TRUE(Draw2D::updateTexture(t, 0, 0, 1, 1, yellow.data()));
    // Ends the frame so that the first rectangle leaves the list before the second is submitted.
    step();
    Draw2D::screenTriangles(Rect(0, 0, 100, 100, {1, 1, 1, 1}), t);
    ExpectColor(PixelAt(drawFrame(), 25, 75), {1, 1, 0, 1});
    Draw2D::destroyTexture(t);
}

TEST_F(Draw2DDrawing, ScissorClipsAndLaterSubmissionsBlendOverEarlierOnes) {
    ORBIT_REQUIRE_GPU();
    const ScreenRect clip{0, 0, 50, 50};
    Draw2D::screenTriangles(Rect(0, 0, kWidth, kHeight, {1, 0, 0, 1}), 0, &clip);
    // Overlaps the clipped red only for x from 25 to 50 and y below 50. The samples then cover red
    // alone, blue over red, blue over the background, and the area where red was cut off.
    Draw2D::screenTriangles(Rect(25, 0, 100, 100, {0, 0, 1, 0.5f}));
    const Image frame = drawFrame();
    ExpectColor(PixelAt(frame, 10, 10), {1, 0, 0, 1});
    ExpectColor(PixelAt(frame, 40, 10), {0.5f, 0, 0.5f, 1});  // blue at half over red
    ExpectColor(PixelAt(frame, 75, 75), {0, 0, 0.5f, 1});     // blue at half over the black clear
    ExpectColor(PixelAt(frame, 10, 75), {0, 0, 0, 1});        // red clipped away
}

TEST_F(Draw2DDrawing, WorldTrianglesAreHiddenBehindTheSceneAndByTheCullingMask) {
    ORBIT_REQUIRE_GPU();
    Camera* cam = camera({0, 0, -10}, {0, 0, 0});
    // A green square at z = 2, and a box at z = 0 hiding its left half.
    const Color g{0, 1, 0, 1};
    const std::vector<WorldVertex> square = {{{-2, -2, 2}, {}, g}, {{2, -2, 2}, {}, g}, {{2, 2, 2}, {}, g},
                                             {{-2, -2, 2}, {}, g}, {{2, 2, 2}, {}, g},  {{-2, 2, 2}, {}, g}};
    // Centred at x = -1 with a width of 2, the box spans -2 to 0. The camera looks along +z from x
    // = 0, so the box edge lies on the view axis and hides exactly the left half of the square
    // behind it.
    box("Blocker", {-1, 0, 0}, {1, 0, 0, 1}, {2, 4, 1});
    Draw2D::worldTriangles(square);
    Image frame = drawFrame();
    // Projects the sample points through the camera, so the pixels stay right whatever the field
    // of view or frame size.
    const Vec3 left = cam->worldToScreenPoint({-1, 0, 2});
    const Vec3 right = cam->worldToScreenPoint({1, 0, 2});
    // The box is unlit by any light: ambient only, but still red rather than green.
    const Color hidden = PixelAt(frame, int(left.x), int(left.y));
    EXPECT_GT(hidden.r, hidden.g);
    ExpectColor(PixelAt(frame, int(right.x), int(right.y)), g);

    // Drops the first square from the world list; otherwise it would still be drawn and hide the
    // effect of the mask.
    step();
    // All bits set except bit 3, so this camera skips layer 3, where the square is submitted next.
    cam->cullingMask = ~(1u << 3);
    Draw2D::worldTriangles(square, 0, 3);
    frame = drawFrame();
    const Color gone = PixelAt(frame, int(right.x), int(right.y));
    // A loose bound: a drawn square would give a green near 1, and the test does not depend on the
    // exact background colour.
    EXPECT_LT(gone.g, 0.6f);
}

}  // namespace
