// The interface's per-frame passes over a HUD of many panels: layout, the draw list, a text that
// changes every frame, and the hit test of a press. The draw list is also measured against a bare
// loop that transforms the same number of vertices, its floor.

#include "platform/app/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLayout.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace platform;

namespace {

constexpr int kPanels = 60;  // each a sliced panel, an icon and a label: 180 elements

// Anchors both corners to one point, so the element hangs from a spot in its parent instead of
// stretching between two.
RectTransform* Rect(SceneObject* parent, Vec2 anchor, Vec2 size, Vec2 at) {
    SceneObject* o = World::instance().createObject("e", parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return rt;
}

// Builds its panels in the one shared world, clearing it before and after, so only one may live at
// a time. The cash pointer belongs to that world and is valid only while the Hud is.
struct Hud {
    Text* cash = nullptr;
    Hud() {
        World::instance().clear();
        Screen::set(1080, 1920);
        SceneObject* canvas = World::instance().createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (int i = 0; i < kPanels; ++i) {
            // Six columns by ten rows: the remainder picks the column and the integer division the
            // row. Panel 0 is anchored at (0.08, 0.05), panel 59 at about (0.91, 0.95).
            RectTransform* panel =
                Rect(canvas, {float(i % 6) / 6 + 0.08f, float(i / 6) / 10 + 0.05f}, {160, 150}, {0, 0});
            auto* img = panel->object().addComponent<UiImage>();
            img->setSprite(Sprite::load("RoundedRect"));
            img->setImageType(ImageType::Sliced);
            Rect(&panel->object(), {0.5f, 0.7f}, {60, 60}, {0, 0})
                ->object()
                .addComponent<UiImage>()
                ->setSprite(Sprite::load("Coin"));
            auto* text =
                Rect(&panel->object(), {0.5f, 0.25f}, {150, 50}, {0, 0})->object().addComponent<Text>();
            text->setText("x" + std::to_string(i * 37));
            text->setFontSize(32);
            if (i == 0) cash = text;
        }
        // Lays out and builds one list here, so first-time work stays out of the timed loops.
        layoutCanvases();
        UiDrawList warm;
        buildDrawList(warm);
    }
    ~Hud() { World::instance().clear(); }
};

void BM_UiLayout(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        layoutCanvases();
    // The canvas itself is left out: 60 panels of three give 180.
    state.counters["elements"] = kPanels * 3;
}
BENCHMARK(BM_UiLayout);

void BM_UiDrawList(benchmark::State& state) {
    Hud hud;
    UiDrawList list;
    buildDrawList(list);
    const size_t vertices = list.vertices.size();

    // The floor: only transforming as many vertices by a matrix, as the list does for each.
    std::vector<UiVertex> source(list.vertices), target(vertices);
    // One matrix serves every vertex, since the floor needs the cost of the multiplication, not a
    // correct picture.
    const Mat4 m = hud.cash->object().localToWorld();
    auto bare = [&] {
        for (size_t i = 0; i < vertices; ++i) {
            target[i] = source[i];
            // A fourth component of 1 makes the matrix's translation count.
            target[i].position = Vec3(m * Vec4(source[i].position, 1));
        }
        // Keeps the compiler from dropping writes that nothing reads.
        benchmark::DoNotOptimize(target.data());
    };
    using Clock = std::chrono::steady_clock;
    // Runs before the benchmark loop, so these rounds give a mean without adding to the reported
    // time.
    const int rounds = 2000;
    auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        bare();
    const double bareNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;

    double listNs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        buildDrawList(list);
        // Summed by hand because the ratio below needs the mean inside this function.
        listNs += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
        ++n;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = double(vertices);
    state.counters["commands"] = double(list.commands.size());
    // A mean build of 60000 ns over a floor of 20000 ns reports 3.
    state.counters["vs_bare_transform"] = n > 0 ? listNs / n / bareNs : 0;
}
BENCHMARK(BM_UiDrawList);

void BM_UiChangingText(benchmark::State& state) {
    Hud hud;
    UiDrawList list;
    // Counting up gives a new string every pass, and it keeps seven digits for the first nine
    // million passes.
    int64_t coins = 1000000;
    for (auto _ : state) {
        hud.cash->setText(formatN0(coins++));
        buildDrawList(list);
    }
}
BENCHMARK(BM_UiChangingText);

// Presses the centre of the 1080x1920 screen, using the layout the Hud's constructor left.
void BM_UiPressHitTest(benchmark::State& state) {
    Hud hud;
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::instance().pressTarget({540, 960}));
}
BENCHMARK(BM_UiPressHitTest);

}  // namespace
