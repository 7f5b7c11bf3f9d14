/*
 * Tests a mouse cursor drawn in the interface and a component that moves a scroll view's content
 * to a chosen row. The cursor tests report raw mouse and key changes, then step a frame; a hook in
 * the input phase latches those changes so that the cursor sees them in that step. The scroll
 * tests lay out a list of known row sizes, start a snap by enabling the component or calling
 * SnapTo, and compare the content's anchored position.
 */
#include "platform/input/InputState.h"
#include "platform/system/Platform.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFixture.h"
#include "presentation/Cursor_UI.h"
#include "presentation/ScrollRectSnap.h"

using namespace platform;
using game::Cursor_UI;

namespace {

class Cursor : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputState::instance().clear();
        inputHook_ =
            FrameLoop::instance().addHook(FramePhase::Input, [] { InputState::instance().latchFrame(); });
    }
    void TearDown() override {
        // The frame loop, input state and settings are shared by the whole process, so the hook,
        // held buttons and the handheld setting must not outlive the test.
        FrameLoop::instance().removeHook(inputHook_);
        InputState::instance().clear();
        Platform::setSettings({});
        UiFixture::TearDown();
    }
    Cursor_UI* makeCursor(Cursor_UI::OptionsAfterClick after = Cursor_UI::OptionsAfterClick::Disable) {
        SceneObject* canvas = &makeCanvas()->object();
        SceneObject* o = make("Cursor", canvas);
        auto* cursor = o->addComponent<Cursor_UI>();
        cursor->Holder = make("Arrow", o);
        cursor->optionsAfterClick = after;
        return cursor;
    }
    static void mouse(int button, bool down) { InputState::instance().mouseButtonChanged(button, down); }
    int inputHook_ = 0;
};

TEST_F(Cursor, OnAHandheldTheCursorIsGoneFromTheFirstFrame) {
    Platform::Settings handheld;
    handheld.handheld = true;
    // Set before the cursor is made, so that its first frame already runs as a handheld.
    Platform::setSettings(handheld);
    Cursor_UI* cursor = makeCursor();
    step();
    EXPECT_FALSE(cursor->object().activeSelf());
    EXPECT_FALSE(cursor->Holder->activeSelf());
}

TEST_F(Cursor, FollowsTheMouseAndShowsWhileTheButtonIsHeld) {
    for (auto after : {Cursor_UI::OptionsAfterClick::Disable, Cursor_UI::OptionsAfterClick::DontDisable}) {
        SCOPED_TRACE(static_cast<int>(after));
        Cursor_UI* cursor = makeCursor(after);
        step();
        EXPECT_TRUE(cursor->object().activeSelf()) << "a desktop keeps it";
        EXPECT_FALSE(cursor->Holder->activeSelf()) << "hidden until a click";

        InputState::instance().mouseMovedTo({300, 500});
        step();
        EXPECT_EQ(cursor->object().position(), Vec3(300, 500, 0));
        mouse(0, true);
        step();
        EXPECT_TRUE(cursor->Holder->activeSelf());
        mouse(0, false);
        step();
        EXPECT_EQ(cursor->Holder->activeSelf(), after == Cursor_UI::OptionsAfterClick::DontDisable);

        // The two modes arrive here in opposite states, hidden after Disable and shown after
        // DontDisable, so the toggle is checked both ways.
        const bool before = cursor->Holder->activeSelf();
        InputState::instance().keyChanged(Key::LeftAlt, true);
        step();
        InputState::instance().keyChanged(Key::LeftAlt, false);
        EXPECT_EQ(cursor->Holder->activeSelf(), !before) << "left Alt toggles it";
        step();
        EXPECT_EQ(cursor->Holder->activeSelf(), !before) << "once per press";
        // Removes this cursor before the next mode makes its own under a new canvas.
        world().destroy(&cursor->object());
        step();
    }
}

// A vertical list of ten 200-unit rows in a 400 x 600 viewport centred on the screen (1:1 pixels); the
// content hangs from the viewport's top edge.
class Snap : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &makeCanvas()->object();
        view = element(canvas, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600});
        scroll = view->object().addComponent<ScrollRect>();
        content = element(&view->object(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
        // With no spacing, row n has its centre 200 * n + 100 units below the content's top.
        content->object().addComponent<LayoutGroup>()->setSpacing(0);
        content->object().addComponent<ContentSizeFitter>();
        scroll->setContent(content);
        for (int i = 0; i < 10; ++i)
            rows.push_back(element(&content->object(), "Row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                   {0.5f, 0.5f}, {400, 200}));
        layout();
        step();
        SceneObject* o = make("Snapper", canvas);
        // Starts switched off so that a test can set Target before the component is first enabled.
        o->setActive(false);
        snap = o->addComponent<game::ScrollRectSnap>();
    }
    SceneObject* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> rows;
    game::ScrollRectSnap* snap = nullptr;
};

TEST_F(Snap, EnablingItBringsItsTargetToTheContentsPlaceAfterATenthOfASecond) {
    snap->Target = rows[5];
    snap->object().setActive(true);
    // Five frames are about 0.083 s, short of the 0.1 s wait; two more make about 0.117 s, just
    // past it.
    step(5);
    EXPECT_EQ(content->anchoredPosition(), Vec2(0, 0)) << "it waits 0.1 s";
    step(2);
    // Row 5's centre lies 1100 units below the content's top: the content moves up by that much.
    EXPECT_NEAR(content->anchoredPosition().y, 1100, 0.01f);
    EXPECT_EQ(content->anchoredPosition().x, 0);
    layout();
    // 960 is the height of the view's centre on the screen and 300 is half the view's height.
    EXPECT_NEAR(rows[5]->object().position().y, 960 + 300, 0.01f) << "at the view's top edge";
}

TEST_F(Snap, AHorizontalViewMovesTheContentAcrossOnly) {
    scroll->setHorizontal(true);
    scroll->setVertical(false);
    scroll->setMovementType(ScrollMovement::Unrestricted);  // no spring back at the content's edges
    content->object().getComponent<LayoutGroup>()->setDirection(LayoutDirection::Horizontal);
    layout();
    snap->object().setActive(true);
    snap->SnapTo(rows[3], 0);
    step(2);
    // The content's pivot moves to where row 3's centre was, along x only.
    const float rowX = rows[3]->object().localPosition().x;
    ASSERT_GT(std::abs(rowX), 100) << "the rows lie side by side";
    EXPECT_NEAR(content->anchoredPosition().x, -rowX, 0.01f);
    EXPECT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(Snap, DoesNothingWhileDisabledOrForATargetOutsideAShownScrollView) {
    RectTransform* loose = element(canvas, "Loose", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    snap->object().setActive(true);
    // Three calls follow, each refused for its own reason: the component is disabled, the target
    // has no scroll view above it, the scroll view is switched off. The component is enabled again
    // after the first, so that one reason acts at a time.
    snap->setEnabled(false);
    snap->SnapTo(rows[5], 0);
    snap->setEnabled(true);
    snap->SnapTo(loose, 0);
    view->object().setActive(false);
    snap->SnapTo(rows[5], 0);
    EXPECT_EQ(snap->routineCount(), 0u);
    view->object().setActive(true);
    // Long enough for a snap started by mistake to show up as moved content.
    step(10);
    EXPECT_EQ(content->anchoredPosition(), Vec2(0, 0));
}

}  // namespace
