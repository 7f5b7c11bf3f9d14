// The interface drawn by the real renderer into an off-screen frame: a phone HUD over a small scene.
// Set ORBIT_UI_SNAPSHOT=/some/file.png to keep the picture.

#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRenderer.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

class UiRendering : public testing_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The sample points and the touches below are given in pixels of this screen.
        Screen::set(720, 1280);
    }

    // On an axis where the anchors differ, sizeDelta is added to the span between them, so -60
    // makes an element 60 units narrower than that span. Where they coincide it is the size
    // itself. The anchored position moves the pivot away from the anchors, with y upward.
    static RectTransform* rect(SceneObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                               Vec2 pivot, Vec2 sizeDelta, Vec2 anchored) {
        SceneObject* o = make(name, parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors(anchorMin, anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(sizeDelta);
        rt->setAnchoredPosition(anchored);
        return rt;
    }
    static UiImage* image(RectTransform* rt, const char* sprite, Color color, bool sliced = false) {
        auto* img = rt->object().addComponent<UiImage>();
        // A null name leaves the image without a sprite, so that it shows only its colour.
        if (sprite) img->setSprite(Sprite::load(sprite));
        img->setColor(color);
        if (sliced) img->setImageType(ImageType::Sliced);
        return img;
    }
    static Text* label(RectTransform* rt, const std::string& text, float size, Color color, TextAnchor align,
                       FontStyle font = FontStyle::Bold) {
        auto* t = rt->object().addComponent<Text>();
        t->setText(text);
        t->setFontSize(size);
        t->setColor(color);
        t->setAlignment(align);
        t->setFont(font);
        return t;
    }
    static Image drawHud() {
        // The order matters: the draw list is built from the rectangles that layout computes, and
        // it has to be submitted before the frame that should show it.
        layoutCanvases();
        UiDrawList list;
        buildDrawList(list);
        UiRenderer::submit(list);
        return drawFrame();
    }
    static Color at(const Image& img, Vec2 p) { return testing_support::PixelAt(img, int(p.x), int(p.y)); }
    // Reads the rectangle from the transform, so it is meaningful only once the element has been
    // laid out.
    static Vec2 centreOf(RectTransform* rt) { return rt->screenRect().center(); }

    // Builds the HUD; returns the elements the checks look at.
    struct Hud {
        // Plain pointers into the scene; this struct owns none of them and must not outlive the
        // scene's objects.
        RectTransform* cashText;
        RectTransform* taskText;
        RectTransform* upgrade;
        RectTransform* hire;
        RectTransform* timer;
        Joystick* joystick;
    };
    Hud buildHud() {
        const Vec2 mid{0.5f, 0.5f};
        SceneObject* canvas = make("Canvas");
        canvas->addComponent<Canvas>();
        Hud hud{};

        // Cash counter across the top.
        RectTransform* shadow = rect(canvas, "TopShadow", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 170}, {0, -28});
        image(shadow, "Shadow", {0, 0, 0, 0.45f}, true);
        RectTransform* top = rect(canvas, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {-60, 150}, {0, -30});
        image(top, "RoundedRect", {0.13f, 0.15f, 0.22f, 0.9f}, true);
        image(rect(&top->object(), "Coin", {0, 0.5f}, {0, 0.5f}, mid, {110, 110}, {85, 0}), "Coin",
              {1, 1, 1, 1});
        // The coin is centred 85 from the left and 110 wide, so it ends at 140. This box starts at
        // 70 + 190 / 2 = 165 and stops 25 short of the right edge, which keeps the number clear of
        // the coin.
        hud.cashText = rect(&top->object(), "Cash", {0, 0}, {1, 1}, mid, {-190, 0}, {70, 0});
        label(hud.cashText, formatN0(int64_t{1234567}), 72, {1, 1, 1, 1}, TextAnchor::MiddleLeft);

        // The current task with its progress.
        RectTransform* task = rect(canvas, "TaskPanel", {0, 1}, {0, 1}, {0, 1}, {760, 210}, {30, -210});
        image(task, "RoundedRect", {1, 1, 1, 0.95f}, true);
        hud.taskText = rect(&task->object(), "Goal", {0, 1}, {1, 1}, {0.5f, 1}, {-60, 90}, {0, -18});
        label(hud.taskText, "SELL <color=#00c853ff>15</color> CUPS", 58, {0.15f, 0.17f, 0.22f, 1},
              TextAnchor::MiddleLeft);
        // Its upper edge is 30 + 44 = 74 above the panel's bottom, or 136 below the top. The goal
        // line above ends at 18 + 90 = 108, which leaves a gap of 28.
        RectTransform* bar = rect(&task->object(), "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {-60, 44}, {0, 30});
        image(bar, "RoundedRect", {0.85f, 0.87f, 0.9f, 1}, true)->setPixelsPerUnitMultiplier(1.8f);
        RectTransform* fill = rect(&bar->object(), "Fill", {0, 0}, {1, 1}, mid, {0, 0}, {0, 0});
        UiImage* fillImg = image(fill, "White", {0.2f, 0.78f, 0.35f, 1});
        fillImg->setImageType(ImageType::Filled);
        fillImg->setFillMethod(FillMethod::Horizontal);
        // Matches the label drawn over it: 9 of 15 is 0.6.
        fillImg->setFillAmount(0.6f);
        label(rect(&bar->object(), "Progress", {0, 0}, {1, 1}, mid, {0, 0}, {0, 0}), "9/15", 34,
              {0.1f, 0.1f, 0.1f, 1}, TextAnchor::MiddleCenter);

        // A cooldown dial on the right.
        hud.timer = rect(canvas, "Timer", {1, 1}, {1, 1}, mid, {180, 180}, {-130, -330});
        image(hud.timer, "Circle", {0.13f, 0.15f, 0.22f, 0.85f});
        // 24 units smaller than the timer in both directions, so 12 units of the dark disc stay
        // visible all round.
        UiImage* dial = image(rect(&hud.timer->object(), "Dial", {0, 0}, {1, 1}, mid, {-24, -24}, {0, 0}),
                              "Circle", {1, 0.8f, 0.1f, 1});
        dial->setImageType(ImageType::Filled);
        dial->setFillMethod(FillMethod::Radial);
        dial->setFillOrigin(2);
        // 0.65 of a turn is 234 degrees. Clockwise from the top, that passes the right at 90 and
        // the bottom at 180 and ends at the lower left, which is what the colour samples in the
        // test rely on.
        dial->setFillAmount(0.65f);
        image(rect(&hud.timer->object(), "Rim", {0, 0}, {1, 1}, mid, {0, 0}, {0, 0}), "Ring",
              {1, 1, 1, 0.9f});

        // Two buttons above the joystick area: one live, one not yet affordable.
        auto button = [&](const char* name, const char* text, Color color, Vec2 anchored) {
            // Anchored to the middle of the canvas's bottom edge. With centres 210 to either side
            // and a width of 380, the two buttons keep 40 units between them.
            RectTransform* b = rect(canvas, name, {0.5f, 0}, {0.5f, 0}, mid, {380, 140}, anchored);
            image(b, "RoundedRect", color, true);
            label(rect(&b->object(), "Label", {0, 0}, {1, 1}, mid, {0, 0}, {0, 0}), text, 50, {1, 1, 1, 1},
                  TextAnchor::MiddleCenter);
            b->object().addComponent<Button>();
            return b;
        };
        hud.upgrade = button("Upgrade", "UPGRADE", {1, 0.55f, 0.1f, 1}, {-210, 760});
        hud.hire = button("Hire", "HIRE", {0.2f, 0.6f, 1, 1}, {210, 760});
        hud.hire->object().getComponent<Button>()->setInteractable(false);

        // A floating joystick over the lower half.
        RectTransform* area = rect(canvas, "Joystick", {0, 0}, {1, 0.5f}, mid, {0, 0}, {0, 0});
        RectTransform* base = rect(&area->object(), "Base", mid, mid, mid, {320, 320}, {0, 0});
        image(base, "JoystickBase", {1, 1, 1, 1});
        RectTransform* knob = rect(&base->object(), "Knob", mid, mid, mid, {140, 140}, {0, 0});
        image(knob, "JoystickKnob", {1, 1, 1, 1});
        hud.joystick = area->object().addComponent<Joystick>();
        // The joystick moves these two itself, so they must be handed over before the first touch
        // is processed.
        hud.joystick->setParts(base, knob);
        return hud;
    }
};

TEST_F(UiRendering, APhoneHudDrawsPanelsTextButtonsADialAndTheJoystickOverTheScene) {
    ORBIT_REQUIRE_GPU();
    camera({0, 9, -9}, {0, 0, 0}, {0.55f, 0.75f, 0.95f, 1});
    sun();
    box("Floor", {0, -0.5f, 0}, {0.93f, 0.85f, 0.7f, 1}, {14, 1, 14});
    box("Counter", {-2, 0.5f, 1}, {0.85f, 0.35f, 0.3f, 1}, {3, 1, 1});
    box("Blender", {2.5f, 0.75f, 2}, {0.4f, 0.7f, 0.9f, 1}, {1, 1.5f, 1});
    Hud hud = buildHud();
    step();  // starts: the floating joystick hides its base

    // A thumb down in the lower half, pushed up and to the right.
    layoutCanvases();
    // The press and the drag are separate calls because the press fixes the place from which the
    // drag is measured. 300 is under half of 1280, so the touch falls in the joystick's area. The
    // second sample carries the move since the first, (430 - 360, 370 - 300) = (70, 70), and is no
    // longer marked as a new press.
    EventSystem::instance().process({{0, {360, 300}, {0, 0}, true, true, false}});
    EventSystem::instance().process({{0, {430, 370}, {70, 70}, false, true, false}});
    // Lays the canvas out again, which brings the moved joystick into the picture.
    const Image img = drawHud();
    if (const char* path = std::getenv("ORBIT_UI_SNAPSHOT")) {
        std::string error;
        EXPECT_TRUE(img.writePng(path, error)) << error;
    }

    // The live button is orange away from its label; the other is tinted down.
    const Vec2 up = centreOf(hud.upgrade) + Vec2{0, 35};
    const Color orange = at(img, up);
    EXPECT_GT(orange.r, 0.9f);
    EXPECT_NEAR(orange.g, 0.55f, 0.08f);
    EXPECT_LT(orange.b, 0.2f);
    const Color hire = at(img, centreOf(hud.hire) + Vec2{0, 35});
    EXPECT_LT(hire.b, 0.85f);  // lighter than 1 through the 0.5 alpha, darker through the tint

    // Colour tags: green digits among dark letters in the task line; white digits in the counter.
    auto count = [&](RectTransform* rt, auto&& pred) {
        // Counts the pixels of the element's rectangle that satisfy pred. The upper bounds are
        // left out, so neighbouring rectangles do not share a row or column.
        const UiRect r = rt->screenRect();
        int n = 0;
        for (int y = int(r.min.y); y < int(r.max().y); ++y)
            for (int x = int(r.min.x); x < int(r.max().x); ++x)
                n += pred(testing_support::PixelAt(img, x, y));
        return n;
    };
    // The tag's colour c8, 53 is about 0.78 green and 0.33 blue, inside these limits, while the
    // white panel fails on red. The dark letters counted next have too little green to be counted
    // here, and the green digits too much to be counted there. Minimum counts are used because
    // smoothed edges fall into neither group.
    EXPECT_GT(count(hud.taskText, [](Color c) { return c.g > 0.6f && c.r < 0.3f && c.b < 0.5f; }), 40);
    EXPECT_GT(count(hud.taskText, [](Color c) { return c.r < 0.3f && c.g < 0.3f; }), 200);
    EXPECT_GT(count(hud.cashText, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 400);

    // The dial sweeps clockwise from the top: filled on the right and at the bottom, not at upper left.
    const Vec2 dial = centreOf(hud.timer);
    // This point is at 90 degrees on the dial, inside the filled 234. The one at (-25, 25) is at
    // 315, in the empty part, where the dark disc shows through.
    const Color right = at(img, dial + Vec2{30, 0});
    const Color upperLeft = at(img, dial + Vec2{-25, 25});
    EXPECT_GT(right.r, 0.9f);
    EXPECT_GT(right.g, 0.7f);
    EXPECT_LT(upperLeft.r, 0.3f);

    // The joystick appeared where the thumb went down, with its knob under the thumb.
    EXPECT_TRUE(hud.joystick->background()->object().activeSelf());
    // The base stays at the x of the press, 360, although the thumb has moved on to 430.
    EXPECT_NEAR(centreOf(hud.joystick->background()).x, 360, 0.5f);
    // The drag runs at 45 degrees, where a push of length 1 has about 0.71 on each axis; the limit
    // leaves room for a shorter one.
    EXPECT_GT(hud.joystick->direction().x, 0.4f);
    const Color knob = at(img, {430, 370});
    EXPECT_GT(knob.r, 0.8f);
    EXPECT_GT(knob.b, 0.8f);
}

TEST_F(UiRendering, AClickOffTheInterfaceReachesTheColliderUnderThePointer) {
    ORBIT_REQUIRE_GPU();
    camera({0, 6, -6}, {0, 0, 0});
    SceneObject* cafe = box("Cafe", {0, 0, 0}, {1, 0, 0, 1});
    // World picking finds colliders, so the box needs one to be hit.
    cafe->addComponent<BoxCollider>();
    auto* rec = cafe->addComponent<testing_support::Recorder>();
    (void)rec;
    buildHud();
    const Vec3 onScreen = Camera::main()->worldToScreenPoint({0, 0, 0});
    // Drops the depth and keeps the pixel position.
    const Vec2 p{onScreen};
    // The pick below proves something only if no element covers this point, so the test stops here
    // otherwise.
    ASSERT_FALSE(EventSystem::instance().isPointerOverUi(p));
    // With the interface out of the way, the pick must return the very object that carries the
    // collider.
    EXPECT_EQ(EventSystem::pickWorld(p), cafe);
    EXPECT_EQ(EventSystem::pickWorld({5, 5}), nullptr);
    EXPECT_EQ(EventSystem::pickWorld(centreOf(buildHud().upgrade)), nullptr);
}

}  // namespace
