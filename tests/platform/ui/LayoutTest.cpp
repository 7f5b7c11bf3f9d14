/*
 * Builds small trees of anchored elements under a canvas, runs a layout pass and compares the
 * resulting pixel rectangles with values worked out by hand. Tests change an anchor, a pivot, a
 * parent, a position or the screen, then call layout() again, because screen rectangles are
 * checked after a pass has carried the change down the tree. Anchored positions and size deltas
 * are in canvas units, while screen rectangles and world positions are in pixels, so the two
 * differ by the canvas scale factor. Where no test screen is set, the expected numbers rest on
 * 1080 by 1920 pixels at scale 1.
 */
#include "UiFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace platform;

namespace {

class CanvasLayout : public testing_support::UiFixture {};

// Compares within a hundredth of a pixel, since scaled edges are seldom exact floats. A rectangle
// is its lower-left corner plus a size, with y growing upwards.
void ExpectRect(const UiRect& got, Vec2 min, Vec2 size, const char* what) {
    EXPECT_NEAR(got.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(got.size.x, size.x, 0.01f) << what;
    EXPECT_NEAR(got.size.y, size.y, 0.01f) << what;
}

TEST_F(CanvasLayout, AnchorsHoldToTheSafeAreaOnPhoneWindowAndTablet) {
    Canvas* canvas = makeCanvas();
    SceneObject* root = &canvas->object();
    // A badge pinned 20 units in from the top-left corner, a bar stretched along the bottom, a centred card.
    RectTransform* badge = element(root, "badge", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -20});
    // The anchors span the parent's full width, so the -40 is not a width but what is taken off
    // the parent's: 20 units go on either side because the pivot is at 0.5. The two ends of the
    // anchor range share one y, so 150 is the plain height.
    RectTransform* bar = element(root, "bar", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 10});
    RectTransform* card =
        element(root, "card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {0, 50});

    struct Screen {
        const char* name;
        int w, h;
        ScreenRect safe;  // width 0: the whole screen
    };
    const Screen screens[] = {
        {"portrait phone with a notch", 1080, 2340, {0, 102, 1080, 2106}},
        {"landscape window", 1280, 720, {}},
        {"tablet", 1536, 2048, {}},
    };
    // One canvas goes through all the screens in turn, so a scale or rectangle left over from the
    // previous size would show up here.
    for (const Screen& sc : screens) {
        setScreen(sc.w, sc.h, sc.safe);
        layout();
        // Asks the platform for the area because a zero width in the table stands for the whole
        // screen. The name is qualified since the local struct hides the platform's Screen.
        const ScreenRect area = platform::Screen::safeArea();
        // The geometric mean of the width and height ratios to the 1080 by 1920 reference. For
        // 1280 by 720 that is sqrt(1.185 * 0.375), or about 0.667.
        const float s = std::sqrt(area.width / 1080.0f * (area.height / 1920.0f));
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f) << sc.name;
        const float top = area.y + area.height;
        // The badge hangs from its top-left pivot, so its lower edge is the inset plus its own
        // height below the top. At 1280 by 720 that is 720 - 13.33 - 66.67 = 640.
        ExpectRect(badge->screenRect(), {area.x + 20 * s, top - 20 * s - 100 * s}, {200 * s, 100 * s},
                   sc.name);
        ExpectRect(bar->screenRect(), {area.x + 20 * s, area.y + 10 * s}, {area.width - 40 * s, 150 * s},
                   sc.name);
        const Vec2 centre{area.x + area.width / 2, area.y + area.height / 2 + 50 * s};
        ExpectRect(card->screenRect(), centre - Vec2{300, 200} * s, Vec2{600, 400} * s, sc.name);
        // The object's world position is the pixel position of the pivot.
        EXPECT_NEAR(badge->object().position().x, area.x + 20 * s, 0.01f) << sc.name;
        EXPECT_NEAR(badge->object().position().y, top - 20 * s, 0.01f) << sc.name;
        // Layout must not write its result back into the stored position: the value in units stays
        // the same whatever the scale.
        EXPECT_EQ(badge->anchoredPosition(), (Vec2{20, -20})) << sc.name;
    }
}

TEST_F(CanvasLayout, TheCanvasCanCoverTheWholeScreenAndMatchOneSide) {
    setScreen(1080, 2340, {0, 102, 1080, 2106});
    Canvas* canvas = makeCanvas();
    canvas->setFitSafeArea(false);
    // With 0 the width alone sets the scale, 1080 / 1080 = 1, however tall the screen is. With 1,
    // further down, the height alone does: 2340 / 1920 = 1.21875.
    canvas->setMatchWidthOrHeight(0);
    RectTransform* full = element(&canvas->object(), "full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    layout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    // Starts at y 0 rather than 102, the bottom of the safe area, because fitting to that area is
    // off.
    ExpectRect(full->screenRect(), {0, 0}, {1080, 2340}, "full screen");
    canvas->setMatchWidthOrHeight(1);
    layout();
    EXPECT_NEAR(canvas->scaleFactor(), 2340.0f / 1920.0f, 1e-5f);
}

TEST_F(CanvasLayout, ACanvasInsideAnotherIsAnElementOfIt) {
    Canvas* outer = makeCanvas();
    RectTransform* panel = element(&outer->object(), "panel", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The panel gets its own canvas but keeps its RectTransform, so its place and size still come
    // from its anchors, not from the screen.
    panel->object().addComponent<Canvas>()->setSortOrder(3);
    RectTransform* inner = element(&panel->object(), "inner", {1, 1}, {1, 1}, {1, 1}, {100, 100});
    layout();
    ExpectRect(panel->screenRect(), {0, 0}, {540, 960}, "nested canvas follows its anchors");
    // The element sits in the top-right corner of a 540 by 960 panel: 540 - 100 = 440 and 960 -
    // 100 = 860.
    ExpectRect(inner->screenRect(), {440, 860}, {100, 100}, "inside the nested canvas");
    // A nested canvas must stay out of the root list, or it would be fitted to the screen as well.
    EXPECT_THAT(Canvas::roots(), ::testing::ElementsAre(outer));
}

TEST_F(CanvasLayout, MovingTheTransformMovesTheAnchoredPositionAndAResizeKeepsIt) {
    Canvas* canvas = makeCanvas();
    RectTransform* icon =
        element(&canvas->object(), "icon", {1, 1}, {1, 1}, {0.5f, 0.5f}, {80, 80}, {-100, -100});
    layout();
    // The anchor is the top-right corner, (1080, 1920), and the offset of -100 on both axes gives
    // (980, 1820).
    EXPECT_EQ(icon->object().position(), (Vec3{980, 1820, 0}));

    // Game code places elements by pixel position.
    icon->object().setPosition({900, 1700, 0});
    layout();
    EXPECT_EQ(icon->object().position(), (Vec3{900, 1700, 0}));
    // The pixel position is turned back into an offset from the anchor: 900 - 1080 = -180 and 1700
    // - 1920 = -220. If it were not, the next pass would pull the icon back to its old place.
    EXPECT_EQ(icon->anchoredPosition(), (Vec2{-180, -220}));

    // Local positions are canvas units: sliding a panel by 1000 units is 1000 units at any scale.
    setScreen(540, 960);
    layout();
    EXPECT_EQ(icon->anchoredPosition(), (Vec2{-180, -220}));
    // Half the screen size gives a scale of 0.5, so the offset of -180 units becomes -90 pixels
    // from the new right edge at 540.
    EXPECT_NEAR(icon->object().position().x, 540 - 180 * 0.5f, 1e-3f);
    EXPECT_NEAR(icon->object().position().y, 960 - 220 * 0.5f, 1e-3f);
    icon->object().setLocalPosition(icon->object().localPosition() + Vec3{1000, 0, 0});
    layout();
    // -180 + 1000 = 820 even though the scale is 0.5 here. A move counted in pixels would have
    // doubled in units.
    EXPECT_EQ(icon->anchoredPosition(), (Vec2{820, -220}));
}

TEST_F(CanvasLayout, AnElementMadeAtAScreenPositionStaysThereAndOneFromDataTakesItsAnchoredPosition) {
    Canvas* canvas = makeCanvas();
    SceneObject* tmpl = world().createObjectIn(&world().templates(), "CashIcon");
    auto* trt = tmpl->addComponent<RectTransform>();
    trt->setSizeDelta({60, 60});
    trt->setAnchoredPosition({300, 300});  // as a scene file would write it

    // This copy is given a world position, which has to win over the template's anchored (300,
    // 300). The copy after it is given none and so falls back on the anchored one.
    SceneObject* placed = world().copy(*tmpl, Vec3{123, 456, 0}, math::kIdentity, &canvas->object());
    SceneObject* fromData = world().copy(*tmpl, &canvas->object());
    layout();
    EXPECT_NEAR(placed->position().x, 123, 1e-3f);
    EXPECT_NEAR(placed->position().y, 456, 1e-3f);
    // The template sets no anchors, and the default ones sit at the parent's centre, (540, 960).
    EXPECT_EQ(fromData->position(), (Vec3{540 + 300, 960 + 300, 0}));
}

TEST_F(CanvasLayout, ReparentingKeepsTheElementWhereItIs) {
    Canvas* canvas = makeCanvas();
    RectTransform* panel =
        element(&canvas->object(), "panel", {0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100});
    RectTransform* icon =
        element(&canvas->object(), "icon", {1, 1}, {1, 1}, {0.5f, 0.5f}, {50, 50}, {-50, -50});
    layout();
    const Vec3 before = icon->object().position();
    // The anchors now refer to a 400 by 400 panel instead of the canvas, so the anchored position
    // has to be worked out anew for the icon to stay on the same pixels.
    icon->object().setParent(&panel->object());
    layout();
    EXPECT_NEAR(icon->object().position().x, before.x, 1e-3f);
    EXPECT_NEAR(icon->object().position().y, before.y, 1e-3f);
}

TEST_F(CanvasLayout, ALayoutGroupStacksChildrenAndTheFitterSizesTheContentToThem) {
    Canvas* canvas = makeCanvas();
    // Stretched across the parent's top edge with the pivot at its own top, so a change of height
    // moves the lower edge and leaves the first row where it is.
    RectTransform* content = element(&canvas->object(), "content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    auto* group = content->object().addComponent<LayoutGroup>();
    // As the checks below show, 20 is the space above the rows, 30 the space below them and 10 the
    // space at the left.
    group->setPadding({10, 10, 20, 30});
    group->setSpacing(5);
    content->object().addComponent<ContentSizeFitter>();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(element(&content->object(), "row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0.5f, 0.5f}, {200, 100}));
    // An inactive child must take neither height nor spacing; counted in, it would add 1005 units
    // to the content.
    SceneObject* hidden =
        &element(&content->object(), "hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 1000})
             ->object();
    hidden->setActive(false);

    layout();
    // 20 + 300 + 10 + 30 = 360: three rows have two gaps between them, not three.
    EXPECT_FLOAT_EQ(content->size().y, 20 + 3 * 100 + 2 * 5 + 30);
    // The fitter works on the height unless told otherwise, so the width remains what the anchors
    // give.
    EXPECT_FLOAT_EQ(content->size().x, 1080);
    // Upper-left alignment: each row hangs below the last, 10 units in from the left.
    for (int i = 0; i < 3; ++i) {
        const UiRect r = rows[i]->screenRect();
        EXPECT_NEAR(r.min.x, 10, 1e-3f) << i;
        // The top edges come out at 1900, 1795 and 1690, a row of 100 and a gap of 5 apart.
        EXPECT_NEAR(r.max().y, 1920 - 20 - i * 105.0f, 1e-3f) << i;
    }
    // A new entry is laid out on the next pass, and the content grows.
    element(&content->object(), "row3", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    layout();
    EXPECT_FLOAT_EQ(content->size().y, 20 + 4 * 100 + 3 * 5 + 30);
}

TEST_F(CanvasLayout, AFitterOnATextSizesItToItsLines) {
    Canvas* canvas = makeCanvas();
    RectTransform* label =
        element(&canvas->object(), "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 10});
    auto* text = label->object().addComponent<Text>();
    text->setFontSize(40);
    text->setText("one two three four five six seven");
    auto* fitter = label->object().addComponent<ContentSizeFitter>();
    layout();
    // The preferred height is that of the text on a single line, even while the label itself is
    // wrapped.
    const float oneLine = text->preferredSize().y;
    EXPECT_GT(label->size().y, oneLine * 2);  // wrapped at 300 units
    EXPECT_FLOAT_EQ(label->size().x, 300);
    // Once the width may follow the text, nothing forces a wrap, so the height must shrink back to
    // one line in the same pass.
    fitter->setHorizontalFit(FitMode::PreferredSize);
    layout();
    EXPECT_FLOAT_EQ(label->size().y, oneLine);
    EXPECT_GT(label->size().x, 300);
}

}  // namespace

// Sizes and anchor points are kept between calls: every change above an element has to reach it.
TEST_F(CanvasLayout, ChangesAboveAnElementReachItsSizeAndPlace) {
    Canvas* canvas = makeCanvas();
    SceneObject* root = &canvas->object();
    RectTransform* panel = element(root, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80});
    RectTransform* card = element(&panel->object(), "card", {0, 0}, {0.5f, 1}, {0, 0}, {0, -40}, {0, 20});
    RectTransform* inner = element(&card->object(), "inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});
    RectTransform* side = element(root, "side", {0, 0}, {0, 0}, {0, 0}, {300, 300}, {100, 100});
    layout();
    // Worked inwards: the panel is 1000 by 1840 at (40, 40), the card takes half its width and
    // starts at (40, 60) with 500 by 1800, and the inner element loses 10 units on each side.
    ExpectRect(inner->screenRect(), {50, 70}, {480, 1780}, "first layout");

    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 min, size;
    };
    // The steps build on each other, so their order matters. After the first, the panel is 800
    // wide at x 140, which leaves the card 400 and the inner element 380. Moving the pivot to the
    // corner then puts the panel at (0, 0) without changing its size, and the smaller screen
    // halves all four numbers.
    const Step steps[] = {
        {"the grandparent narrows",
         [&] {
             panel->setSizeDelta({-280, -80});
         },
         {150, 70},
         {380, 1780}},
        {"the parent's anchors widen",
         [&] {
             card->setAnchors({0, 0}, {1, 1});
         },
         {150, 70},
         {780, 1780}},
        {"the grandparent's pivot moves",
         [&] {
             panel->setPivot({0, 0});
         },
         {10, 30},
         {780, 1780}},
        {"the screen shrinks", [&] { setScreen(540, 960); }, {5, 15}, {390, 890}},
    };
    for (const Step& step : steps) {
        step.change();
        layout();
        // The inner element itself is never touched in these steps; its rectangle can change just
        // through what lies above it.
        ExpectRect(inner->screenRect(), step.min, step.size, step.what);
    }

    // Put under another element, the size follows the new parent before any layout pass.
    inner->object().setParent(&side->object());
    // No layout() comes before this check or the next, so size() itself must notice the new parent
    // and then its new size: 300 - 20 = 280, later 500 - 20 = 480 and 400 - 20 = 380.
    EXPECT_EQ(inner->size(), (Vec2{280, 280}));
    side->setSize({500, 400});
    EXPECT_EQ(inner->size(), (Vec2{480, 380}));
}
