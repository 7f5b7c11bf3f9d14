/*
 * Scrolls a list taller than its viewport by pointer and by code, and checks where its top edge
 * ends up. The layout group stacks the rows, the fitter makes the content as tall as they are, and
 * the scroll rect moves the content through its anchored position. Each frame lays out, handles
 * the pointers and then ticks, and the ticks are what springs, coasting and clamping depend on.
 * For that reason, tests step on after a drag before they look at the resting place.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::Recorder;

namespace {

// A vertical list of ten 200-unit rows in a 600-unit viewport centred on the screen (1:1 pixels).
class ScrollViews : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The event system and the journal are shared between tests, so what earlier ones left
        // must be cleared first.
        EventSystem::instance().setWorldPicker(nullptr);
        Recorder::journal().clear();
        SceneObject* canvas = &makeCanvas()->object();
        view = element(canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600});
        view->object().addComponent<UiImage>()->setColor({0, 0, 0, 0.5f});
        view->object().addComponent<RectMask>();
        scroll = view->object().addComponent<ScrollRect>();
        // Anchored to the top edge with the pivot at its own top, so the content grows downwards
        // as rows are added and an anchored y of 0 means scrolled to the start.
        content = element(&view->object(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
        content->object().addComponent<LayoutGroup>()->setSpacing(0);
        content->object().addComponent<ContentSizeFitter>();
        scroll->setContent(content);
        for (int i = 0; i < 10; ++i) {
            RectTransform* row = element(&content->object(), "Row" + std::to_string(i), {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
            row->object().addComponent<UiImage>();
            auto* b = row->object().addComponent<Button>();
            row->object().addComponent<Recorder>()->tag = row->object().name();
            b->onClick.add(&row->object(), "Recorder", "Ping");
            rows.push_back(row);
        }
        // A frame without pointers, so the content has its full height of 2000 and the scroll rect
        // has ticked before a test begins.
        frame({});
    }
    // One frame: pointers first, then the ticks, as the frame loop runs them.
    static void frame(std::vector<UiPointer> pointers) {
        layoutCanvases();
        EventSystem::instance().process(pointers);
        step();
    }
    // Presses, moves in equal steps and lets go. Fewer frames for the same distance mean a faster
    // drag and so a stronger fling.
    void drag(Vec2 from, Vec2 to, int frames) {
        frame({{0, from, {0, 0}, true, true, false}});
        Vec2 at = from;
        for (int i = 1; i <= frames; ++i) {
            // Worked out from the start point each time, so rounding does not add up and the last
            // step lands exactly on the target.
            const Vec2 next = from + (to - from) * (float(i) / frames);
            frame({{0, next, next - at, false, true, false}});
            at = next;
        }
        frame({{0, to, {0, 0}, false, false, true}});
    }
    // Counts the clicks on any row, since it looks at the end of the entry and not at the tag.
    static int clicks() {
        return int(std::count_if(Recorder::journal().begin(), Recorder::journal().end(),
                                 [](const std::string& e) { return e.ends_with(":ping"); }));
    }
    // y points up, so this value grows as the list is scrolled towards its end.
    float contentTop() const { return content->screenRect().max().y; }
    static constexpr float kViewTop = 960 + 300;

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> rows;
};

TEST_F(ScrollViews, DraggingMovesTheContentAndNeverClicksWhatWasPressed) {
    EXPECT_FLOAT_EQ(content->size().y, 2000);
    EXPECT_FLOAT_EQ(contentTop(), kViewTop);
    drag({540, 900}, {540, 1200}, 10);
    EXPECT_GT(contentTop(), kViewTop + 250);
    // The row travels with the pointer, so the release lands on the row that was pressed. The drag
    // itself must be what cancels the click.
    EXPECT_EQ(clicks(), 0);
    // Only the vertical axis scrolls.
    EXPECT_FLOAT_EQ(content->screenRect().min.x, 340);
    // A tap without moving still clicks a row.
    frame({{0, {540, 960}, {0, 0}, true, true, false}});
    frame({{0, {540, 960}, {0, 0}, false, false, true}});
    EXPECT_EQ(clicks(), 1);
}

TEST_F(ScrollViews, ContentPulledPastItsEdgeSpringsBackAndAFlingCoasts) {
    drag({540, 1000}, {540, 700}, 6);  // pulls the top of the list down into the view
    // The content may be pulled past its edge while held. The bound is well short of the 300
    // dragged, so it doesn't fix how strongly the pull is damped.
    EXPECT_LT(contentTop(), kViewTop - 50);
    step(60);
    EXPECT_NEAR(contentTop(), kViewTop, 0.5f);

    // Three frames of 100 pixels each, so the content still has speed when the pointer lets go.
    drag({540, 700}, {540, 1000}, 3);
    const float released = contentTop();
    step(10);
    EXPECT_GT(contentTop(), released + 20);  // coasting on
    step(600);
    const float rest = contentTop();
    step(5);
    EXPECT_FLOAT_EQ(contentTop(), rest);                       // stopped
    EXPECT_LE(content->screenRect().min.y, 960 - 300 + 0.5f);  // never past the bottom edge for long
}

TEST_F(ScrollViews, ClampedContentStopsAtItsEdgesAndShortContentRestsAtTheTop) {
    scroll->setMovementType(ScrollMovement::Clamped);
    drag({540, 1000}, {540, 600}, 4);
    EXPECT_FLOAT_EQ(contentTop(), kViewTop);
    for (int i = 3; i < 10; ++i)
        rows[i]->object().setActive(false);  // 600 units left: exactly the view
    // Two rows remain, 400 units in a view of 600, so there is nothing to scroll.
    rows[2]->object().setActive(false);
    // Lets the content shrink to the two rows before it is moved.
    frame({});
    // Moves the content by code, with no drag. The next frame must bring it back to the top all
    // the same.
    content->setAnchoredPosition({0, 120});
    frame({});
    EXPECT_FLOAT_EQ(contentTop(), kViewTop);
}

TEST_F(ScrollViews, SnappingARowIntoViewMovesTheContentByCode) {
    // What a list snap does: bring row 6's pivot to where the content's pivot (its top) was, then lay
    // out at once.
    const Vec3 p = view->object().inverseTransformPoint(content->object().position());
    const Vec3 q = view->object().inverseTransformPoint(rows[6]->object().position());
    // In the view's space the content's top is at 300 and the centre of row 6 is 6 * 200 + 100 =
    // 1300 below it, at -1000. The difference, 1300, is how far the content has to rise; x is
    // kept.
    content->setAnchoredPosition({content->anchoredPosition().x, p.y - q.y});
    Canvas::forceUpdateCanvases();
    // Row 6 has its pivot in the middle, so its centre lies on the view's top edge and its own top
    // is half a row, 100 units, above that.
    EXPECT_NEAR(rows[6]->screenRect().max().y, kViewTop + 100, 1e-3f);
}

}  // namespace
