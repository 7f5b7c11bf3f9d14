// The layout pass keeps the order it walks the canvas trees in, and each element skips placing itself
// again when nothing about it changed. Whatever changes the trees must still come out exactly as a
// pass that walks them afresh lays them out.

#include "UiFixture.h"
#include "platform/app/Engine.h"
#include "platform/ui/LayoutGroup.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Cafe;

class LayoutOrder : public testing_support::UiFixture {
protected:
    // A fresh world with the cafe's interface laid out twice: the kept order in use from here on.
    Cafe Laid();
};

// A screen canvas with a column of rows (one hidden), a badge outside the column, and a world canvas
// with a label of its own.
struct Cafe {
    Canvas* screen = nullptr;
    Canvas* sign = nullptr;
    RectTransform* column = nullptr;
    LayoutGroup* group = nullptr;
    std::vector<RectTransform*> rows;
    RectTransform* hidden = nullptr;
    RectTransform* dot = nullptr;  // under the hidden one
    RectTransform* badge = nullptr;
    RectTransform* label = nullptr;

    // Taken as references while all are alive: a case may destroy some.
    std::vector<Ref<RectTransform>> refs;
    const std::vector<Ref<RectTransform>>& all() const { return refs; }
};

using Element = std::function<RectTransform*(SceneObject*, const std::string&, Vec2, Vec2, Vec2, Vec2, Vec2)>;

Cafe Build(const std::function<Canvas*(const std::string&)>& canvas, const Element& element) {
    Cafe c;
    c.screen = canvas("Hud");
    c.column = element(&c.screen->object(), "column", {0, 1}, {0, 1}, {0, 1}, {400, 900}, {30, -30});
    c.group = c.column->object().addComponent<LayoutGroup>();
    c.group->setSpacing(10);
    for (int i = 0; i < 3; ++i)
        c.rows.push_back(element(&c.column->object(), "row" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {200, 100.0f + 20.0f * i}, {0, 0}));
    c.hidden = element(&c.rows[1]->object(), "hidden", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {0, 0});
    c.dot = element(&c.hidden->object(), "dot", {1, 1}, {1, 1}, {1, 1}, {10, 10}, {-3, -4});
    c.hidden->object().setActive(false);
    c.badge = element(&c.screen->object(), "badge", {1, 0}, {1, 0}, {1, 0}, {120, 120}, {-20, 20});
    c.sign = canvas("Sign");
    c.sign->setMode(CanvasMode::WorldSpace);
    c.sign->rectTransform().setSizeDelta({300, 100});
    c.label = element(&c.sign->object(), "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    c.refs = {c.column, c.hidden, c.dot, c.badge, c.label};
    c.refs.insert(c.refs.end(), c.rows.begin(), c.rows.end());
    return c;
}

Cafe LayoutOrder::Laid() {
    Engine::reset();
    setScreen(1080, 1920);
    Cafe cafe = Build([&](const std::string& n) { return makeCanvas(n); },
                      [&](SceneObject* p, const std::string& n, Vec2 a, Vec2 b, Vec2 pv, Vec2 s, Vec2 at) {
                          return element(p, n, a, b, pv, s, at);
                      });
    layout();
    layout();
    return cafe;
}

std::vector<Vec3> Positions(const Cafe& c) {
    std::vector<Vec3> out;
    for (const Ref<RectTransform>& ref : c.all()) {
        const RectTransform* rt = ref.get();
        out.push_back(rt ? rt->object().localPosition() : Vec3{-1e9f});
        out.push_back(rt ? Vec3{rt->size(), 0} : Vec3{-1e9f});
    }
    return out;
}

TEST_F(LayoutOrder, ChangesToTheTreesComeOutAsAFreshWalkLaysThemOut) {
    struct Case {
        const char* what;
        std::function<void(Cafe&, LayoutOrder&)> change;
    };
    const Case cases[] = {
        {"rows swap places", [](Cafe& c, LayoutOrder&) { c.rows[0]->object().setAsLastSibling(); }},
        {"a row is switched off", [](Cafe& c, LayoutOrder&) { c.rows[1]->object().setActive(false); }},
        {"an element below an object first met switched off is switched on after its parent grew",
         [](Cafe& c, LayoutOrder&) {
             c.rows[1]->setSizeDelta({260, 180});
             c.hidden->object().setActive(true);
         }},
        {"a row is made",
         [](Cafe& c, LayoutOrder& t) {
             t.element(&c.column->object(), "row3", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 50})
                 ->object()
                 .setAsFirstSibling();
         }},
        {"a row is destroyed",
         [](Cafe& c, LayoutOrder&) { World::instance().destroy(&c.rows[0]->object()); }},
        {"the column loses its layout group as a row grows",
         [](Cafe& c, LayoutOrder&) {
             World::instance().destroy(c.group);
             c.rows[0]->setSizeDelta({200, 300});
         }},
        {"the badge moves into the column",
         [](Cafe& c, LayoutOrder&) { c.badge->object().setParent(&c.column->object()); }},
        {"the badge is moved by hand, laid out, then the screen turns",
         [](Cafe& c, LayoutOrder&) {
             c.badge->object().setLocalPosition({5, 7, 0});
             layoutCanvases();
             setScreen(1920, 1080);
         }},
        {"the column is resized and its anchors move",
         [](Cafe& c, LayoutOrder&) {
             c.column->setSizeDelta({600, 1000});
             c.column->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
         }},
        {"the world canvas is resized",
         [](Cafe& c, LayoutOrder&) {
             c.sign->rectTransform().setSizeDelta({500, 200});
         }},
        {"the column's spacing widens", [](Cafe& c, LayoutOrder&) { c.group->setSpacing(25); }},
        {"the column turns into a centred row",
         [](Cafe& c, LayoutOrder&) {
             c.group->setDirection(LayoutDirection::Horizontal);
             c.group->setChildAlignment(TextAnchor::MiddleCenter);
         }},
        {"the column is padded",
         [](Cafe& c, LayoutOrder&) {
             c.group->setPadding({5, 0, 15, 0});
         }},
        {"the screen turns", [](Cafe&, LayoutOrder&) { setScreen(1920, 1080); }},
        {"the canvas is switched off and on",
         [](Cafe& c, LayoutOrder&) {
             c.screen->setEnabled(false);
             c.column->setSizeDelta({300, 300});
             c.screen->setEnabled(true);
         }},
    };
    for (const Case& k : cases) {
        std::vector<Vec3> seen[2];
        for (int fresh = 0; fresh < 2; ++fresh) {
            Cafe cafe = Laid();
            const std::vector<Vec3> before = Positions(cafe);
            k.change(cafe, *this);
            World::instance().flushDestroyed();
            if (fresh) World::instance().touchShape();  // forces the walk to be made anew
            layout();
            seen[fresh] = Positions(cafe);
            // A pass after one that changed nothing changes nothing either.
            layout();
            EXPECT_EQ(Positions(cafe), seen[fresh]) << k.what;
            if (!fresh) {
                EXPECT_NE(seen[fresh], before) << k.what << ": the case changes nothing";
            }
        }
        EXPECT_EQ(seen[0], seen[1]) << k.what;
    }
}

// Rows the column arranged, then moved or switched by someone else: the next pass puts them where a
// column arranging them afresh would, not where the kept arrangement left them.
TEST_F(LayoutOrder, ARowMovedAfterTheColumnArrangedItIsArrangedAgain) {
    struct Case {
        const char* what;
        std::function<void(Cafe&)> change;
    };
    const Case cases[] = {
        {"a row is moved by hand",
         [](Cafe& c) {
             c.rows[1]->object().setLocalPosition({40, 50, 0});
         }},
        {"a row's anchored position is written",
         [](Cafe& c) {
             c.rows[2]->setAnchoredPosition({-7, 9});
         }},
        {"a row is placed at a point",
         [](Cafe& c) {
             c.rows[0]->placeAt({12, -300});
         }},
        {"a row is switched off and another moved",
         [](Cafe& c) {
             c.rows[0]->object().setActive(false);
             c.rows[2]->object().setLocalPosition({0, 0, 0});
         }},
        {"a switched-off row comes back",
         [](Cafe& c) {
             c.rows[1]->object().setActive(false);
             layoutCanvases();
             c.rows[1]->object().setActive(true);
         }},
    };
    for (const Case& k : cases) {
        std::vector<Vec3> seen[2];
        for (int fresh = 0; fresh < 2; ++fresh) {
            Cafe cafe = Laid();
            k.change(cafe);
            if (fresh) World::instance().touchShape();  // nothing kept: arranged anew
            layout();
            seen[fresh] = Positions(cafe);
            layout();
            EXPECT_EQ(Positions(cafe), seen[fresh]) << k.what;
        }
        EXPECT_EQ(seen[0], seen[1]) << k.what;
    }
}

}  // namespace
