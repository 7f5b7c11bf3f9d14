/*
 * Builds small canvas trees and checks the triangles and commands that the UI turns them into.
 * Tests add elements, change them, then call draw(), which lays everything out before building a
 * new list. The list is then judged by vertex colours for drawing order, by summed triangle area
 * for coverage, or by positions, clips and textures directly. Screen positions are in pixels with
 * y pointing up, and elements are centred on their parent, so an image placed straight on the
 * canvas is centred at (540, 960).
 */
#include "UiFixture.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace platform;

namespace {

class DrawList : public testing_support::UiFixture {
protected:
    // Anchors and pivot at 0.5 centre the image on its parent, whatever either one's size.
    UiImage* image(SceneObject* parent, const std::string& name, Vec2 size, Color color = {1, 1, 1, 1}) {
        RectTransform* rt = element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        auto* img = rt->object().addComponent<UiImage>();
        img->setColor(color);
        return img;
    }
    // Layout runs first so that changes made since the last draw reach the vertices.
    UiDrawList draw() {
        layout();
        UiDrawList list;
        buildDrawList(list);
        return list;
    }
    // Colours of the commands' first vertices: tells which element drew where in the order.
    static std::vector<float> reds(const UiDrawList& list) {
        // A plain image is one quad of two triangles, so a stride of six vertices yields one value
        // for each image. A command holding several quads yields several values.
        std::vector<float> out;
        for (const UiDrawCommand& c : list.commands)
            for (size_t i = c.first; i < c.first + c.count; i += 6)
                out.push_back(list.vertices[i].color.r);
        return out;
    }
    // Halves the cross product of two edges of each triangle. The absolute value makes winding
    // irrelevant, but overlapping triangles count twice and clip rectangles are ignored.
    static float area(const UiDrawList& list) {
        float a = 0;
        for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
            const Vec2 p0{list.vertices[i].position}, p1{list.vertices[i + 1].position},
                p2{list.vertices[i + 2].position};
            a += std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2;
        }
        return a;
    }
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        canvas = makeCanvas();
    }
};

TEST_F(DrawList, ParentsDrawBeforeChildrenAndSiblingOrderSetsTheRest) {
    SceneObject* root = &canvas->object();
    UiImage* a = image(root, "a", {100, 100}, {0.1f, 0, 0, 1});
    image(&a->object(), "a-child", {50, 50}, {0.2f, 0, 0, 1});
    UiImage* b = image(root, "b", {100, 100}, {0.3f, 0, 0, 1});
    EXPECT_THAT(reds(draw()), ::testing::ElementsAre(0.1f, 0.2f, 0.3f));

    a->object().setAsLastSibling();  // "drawn on top"
    // The child moves along with its parent: reordering a carries its whole subtree past b.
    EXPECT_THAT(reds(draw()), ::testing::ElementsAre(0.3f, 0.1f, 0.2f));

    // Deactivating the object hides its child as well, while disabling the component is enough for
    // b, which has no children.
    a->object().setActive(false);
    b->setEnabled(false);
    EXPECT_TRUE(draw().vertices.empty());
}

TEST_F(DrawList, CanvasesDrawInSortOrderAndADisabledCanvasDrawsNothing) {
    Canvas* front = makeCanvas("Front");
    front->setSortOrder(5);
    // The front image is added before the back one, so the order in which images are made cannot
    // explain the result.
    image(&front->object(), "front", {10, 10}, {0.9f, 0, 0, 1});
    image(&canvas->object(), "back", {10, 10}, {0.4f, 0, 0, 1});
    EXPECT_THAT(reds(draw()), ::testing::ElementsAre(0.4f, 0.9f));
    front->setEnabled(false);
    EXPECT_THAT(reds(draw()), ::testing::ElementsAre(0.4f));
}

TEST_F(DrawList, FillAmountsAreHeldWithinZeroAndOne) {
    UiImage* img = image(&canvas->object(), "gauge", {100, 100});
    struct Case {
        float written, read;
    };
    // NaN fails every ordered comparison, so it could pass through a simple clamp; here it must
    // read back as 0.
    for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{7, 1}, Case{NAN, 0}}) {
        img->setFillAmount(c.written);
        EXPECT_EQ(img->fillAmount(), c.read) << c.written;
    }
}

TEST_F(DrawList, AFilledImageCoversItsFillAmountOfTheRectangle) {
    UiImage* img = image(&canvas->object(), "gauge", {200, 200});
    img->setImageType(ImageType::Filled);
    // For a radial fill, an eighth of a turn cuts a triangle with legs of 100 from the centre,
    // with area 100 * 100 / 2 = 5000, which is 40000 / 8. Between eighths the area is not
    // proportional to the angle, so the amounts tested are multiples of 0.125.
    const float full = 200 * 200;
    // A radial fill sweeps an angle: in a square its area is proportional at every eighth of a turn.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial})
        for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
            img->setFillMethod(method);
            img->setFillAmount(amount);
            EXPECT_NEAR(area(draw()), full * amount, 1.0f) << int(method) << " " << amount;
        }
}

TEST_F(DrawList, ARadialFillSweepsFromItsOriginInItsDirection) {
    UiImage* img = image(&canvas->object(), "clock", {200, 200});
    img->setImageType(ImageType::Filled);
    img->setFillMethod(FillMethod::Radial);
    img->setFillAmount(0.25f);
    // Averages the vertices and subtracts the screen centre, where the image sits. This is not the
    // true centre of area, but its signs tell which quarter is filled.
    auto centroid = [&] {
        const UiDrawList list = draw();
        Vec2 sum{0};
        for (const UiVertex& v : list.vertices)
            sum += Vec2(v.position);
        return sum / float(list.vertices.size()) - Vec2{540, 960};
    };
    // From the bottom, clockwise: the quarter between bottom and left.
    Vec2 c = centroid();
    EXPECT_LT(c.x, -10);
    EXPECT_LT(c.y, -10);
    img->setFillClockwise(false);  // towards the right instead
    c = centroid();
    EXPECT_GT(c.x, 10);
    EXPECT_LT(c.y, -10);
    // The direction set above still applies, so only the starting side changes.
    img->setFillOrigin(2);  // from the top, anticlockwise: towards the left
    c = centroid();
    EXPECT_LT(c.x, -10);
    EXPECT_GT(c.y, 10);
}

TEST_F(DrawList, SlicedImagesKeepTheirCornersAtAnySize) {
    UiImage* panel = image(&canvas->object(), "panel", {600, 300});
    panel->setSprite(Sprite::load("RoundedRect"));
    panel->setImageType(ImageType::Sliced);
    const UiDrawList list = draw();
    // Three columns by three rows of pieces, with two triangles each.
    ASSERT_EQ(list.vertices.size(), 9u * 6u);
    // The pieces add up to the full 600 by 300, so they neither leave gaps nor overlap.
    EXPECT_NEAR(area(list), 600 * 300, 0.5f);
    // The bottom-left corner piece is the sprite's 40-pixel border, unstretched.
    const UiVertex& bl = list.vertices[0];
    // The third vertex of a piece is the corner diagonally opposite its first, so the two give the
    // piece's size.
    const UiVertex& tr = list.vertices[2];
    EXPECT_NEAR(tr.position.x - bl.position.x, 40, 1e-3f);
    EXPECT_NEAR(tr.position.y - bl.position.y, 40, 1e-3f);
    EXPECT_NEAR(bl.uv.y, 1, 1e-6f);  // the bottom row of the image
}

TEST_F(DrawList, AMaskClipsItsChildrenButNotItself) {
    UiImage* viewport = image(&canvas->object(), "viewport", {200, 100});
    viewport->object().addComponent<RectMask>();
    // The row is larger than the viewport on both axes, so it would stick out without the clip.
    image(&viewport->object(), "row", {300, 300});
    const UiDrawList list = draw();
    // The clip applies to the row only, so the two images cannot share a command.
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FALSE(list.commands[0].clipped);
    ASSERT_TRUE(list.commands[1].clipped);
    // The clip is the viewport's own rectangle: 540 - 200 / 2 = 440 and 960 - 100 / 2 = 910.
    EXPECT_FLOAT_EQ(list.commands[1].clip.x, 440);
    EXPECT_FLOAT_EQ(list.commands[1].clip.y, 910);
    EXPECT_FLOAT_EQ(list.commands[1].clip.width, 200);
    EXPECT_FLOAT_EQ(list.commands[1].clip.height, 100);
}

TEST_F(DrawList, TextDrawsFromTheGlyphAtlasInItsTagColours) {
    RectTransform* rt =
        element(&canvas->object(), "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100});
    auto* text = rt->object().addComponent<Text>();
    text->setText("SELL <color=#00ff00ff>15</color> CUPS");
    text->setColor({1, 1, 1, 1});
    const UiDrawList list = draw();
    // Colour is held in the vertices, so a change of tag colour does not split the text into more
    // commands.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &GlyphAtlas::instance().texture());
    int green = 0;
    // Each comparison adds 1 or 0, which counts the vertices in the tag's exact colour.
    for (const UiVertex& v : list.vertices)
        green += v.color == Color{0, 1, 0, 1};
    EXPECT_EQ(green, 2 * 6);                          // the two digits
    EXPECT_EQ(list.vertices.size(), size_t(10 * 6));  // "SELL15CUPS": spaces draw nothing
}

TEST_F(DrawList, AnOutlinedTextDrawsItsRimUnderTheLetters) {
    RectTransform* rt =
        element(&canvas->object(), "amount", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    auto* text = rt->object().addComponent<Text>();
    text->setText("250");
    text->setOutlineWidth(3);
    text->setOutlineColor({0, 0, 0, 1});
    const UiDrawList list = draw();
    // Three digits of six vertices are drawn nine times: eight rim copies first, then the letters.
    // The letters therefore start at vertex 3 * 6 * 8 = 144 and cover the rim.
    ASSERT_EQ(list.vertices.size(), size_t(3 * 6 * 9));
    EXPECT_EQ(list.vertices.front().color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(list.vertices.back().color, (Color{1, 1, 1, 1}));
    // The first rim copy sits 3 units (pixels here) left of the letters.
    EXPECT_NEAR(list.vertices[0].position.x, list.vertices[3 * 6 * 8].position.x - 3, 1e-3f);
}

TEST_F(DrawList, AWorldCanvasDrawsInTheWorldOnItsLayer) {
    Canvas* label = makeCanvas("PadLabel");
    label->setMode(CanvasMode::WorldSpace);
    SceneObject& o = label->object();
    o.setLayer(3);
    o.setPosition({0, 2, 5});
    // At this scale the 200 by 100 canvas measures 2 by 1 in the world, and the 100-unit image
    // measures 1 by 1.
    o.setLocalScale(Vec3{0.01f});
    label->rectTransform().setSizeDelta({200, 100});
    image(&o, "amount", {100, 100}, {1, 1, 0, 1});
    const UiDrawList list = draw();
    // The fixture's screen canvas has no images, so it adds no command.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].world);
    EXPECT_EQ(list.commands[0].layer, 3);
    // The bounds start inside out so that the first vertex replaces both.
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const UiVertex& v : list.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The image is 1 unit wide and centred on the object at (0, 2, 5), so it spans -0.5 to 0.5 in
    // x and 1.5 to 2.5 in y.
    EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 2.5f, 1e-4f);
    EXPECT_NEAR(lo.z, 5, 1e-4f);
    // The screen canvas is untouched by it: world canvases are not laid over the screen.
    EXPECT_FLOAT_EQ(label->scaleFactor(), 1);
}

TEST_F(DrawList, BestFitShrinksATextUntilItFits) {
    RectTransform* rt =
        element(&canvas->object(), "cash", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 70});
    auto* text = rt->object().addComponent<Text>();
    text->setText("1,234,567,890");
    text->setFontSize(80);
    // Without wrapping the text stays on one line, so it can only fit the width by shrinking.
    text->setWrap(false);
    // Until best fit is turned on, the written size is shown unchanged.
    EXPECT_FLOAT_EQ(text->shownFontSize(), 80);
    text->setBestFit(true);
    const float shown = text->shownFontSize();
    EXPECT_LT(shown, 80);
    EXPECT_GE(shown, 10);
    TextStyle style;
    style.font = Font::get(FontStyle::Regular);
    style.size = shown;
    EXPECT_LE(measureText(text->text(), style).x, 260);
    // One unit larger must overflow, which shows that the text was not shrunk further than needed.
    style.size = shown + 1;
    EXPECT_GT(measureText(text->text(), style).x, 260);
    text->setMinFontSize(40);
    EXPECT_FLOAT_EQ(text->shownFontSize(), 40);  // never below the least size, even if it overflows
}

}  // namespace
