/*
 * Builds a working planet screen without scene files and rebuilds it on demand, so tests can check
 * both live behaviour and what survives in the preferences. create() makes the game first, then
 * planets, cafes and finally the manager that refers to them, and open() shows the result.
 * Preferences written before create() act as an earlier session's save. restart() replaces the
 * objects behind the fixture's pointers, so a test has to read `planet0`, `cafes` and `screen`
 * again afterwards and drop its own copies.
 */
#pragma once

// A small planet screen built in code: Planet_0 (open) carrying cafes 0 and 1, Planet_1 (locked, opened
// by two bought cafes) carrying cafe 2, each cafe priced at 500 with its own spending point wired as
// the game wires it, and the manager on the planets panel. Cafe 0 is open from the start. `open()`
// shows the screen; `restart()` builds everything again from the saved state.

#include "core/CashMan.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Text.h"
#include "progression/Cafe.h"
#include "progression/Planet.h"
#include "progression/PlanetsManager.h"
#include "progression/SpendMoney.h"
#include "services/Analytics_Man.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

class PlanetsFixture : public GameFixture {
protected:
    // Only the coins are stored here and nothing is built, which leaves a test free to write more
    // saved state before it calls create().
    void SetUp() override {
        GameFixture::SetUp();
        platform::Prefs::setInt("TotalCoins", 100000);
    }

    // Builds the game and the planets (not yet shown); the planets start on the next frame.
    void create() {
        build();
        gm->cashman = gm->object().addComponent<game::CashMan>();
        gm->analytics_Man = gm->object().addComponent<game::Analytics_Man>();
        globes = mode->PlanetsWorld.get();
        // The globes stand away from the origin, so code that confuses local with world positions
        // gives visibly wrong results.
        globes->setPosition({0, -50, 0});
        on = std::make_shared<platform::Material>();
        off = std::make_shared<platform::Material>();
        planet0 = makePlanet("Planet_0", {0, 0, 0}, true, 5);
        planet1 = makePlanet("Planet_1", {20, 0, 0}, false, 2);
        // A cafe's place in this list is its index everywhere: in "ActiveLevel", in the manager's
        // own list below and in saved keys such as "1_Planet". Reordering the list would change
        // what the tests select and save.
        cafes = {makeCafe(planet0, "MelonDock", {0, 3, 0}, true),
                 makeCafe(planet0, "BerryYard", {3, 0, 0}, false),
                 makeCafe(planet1, "BananaZoo", {0, 3, 0}, false)};
        platform::SceneObject* hud = panels["PlanetsHud"];
        screen = hud->addComponent<game::PlanetsManager>();
        screen->planets = {planet0, planet1};
        for (game::Cafe* c : cafes)
            screen->cafes.emplace_back(c);
        screen->PlanetWorld = globes;
        // Each pair holds the address of a field of the manager and the name of the plain object
        // made for it, so a further field needs only another pair.
        for (auto [field, name] : {std::pair{&screen->NextBtn, "Next"},
                                   {&screen->PrevBtn, "Prev"},
                                   {&screen->PlanetUiHolder, "PlanetUi"},
                                   {&screen->CafeUiHolder, "CafeUi"},
                                   {&screen->UnlockedObj, "Play"},
                                   {&screen->LockedObj, "Buy"},
                                   {&screen->claimofflinecashbtn, "Claim"}})
            *field = make(name, hud);
        step();
    }
    void open() {
        ui->OpenPlanets();
        step();
    }
    // The saved state stays; every object goes and is built again.
    void restart() {
        // The roots are copied into a list of their own, so destroying them cannot disturb the
        // loop.
        const std::vector<platform::SceneObject*> roots = world().activeScene().roots();
        for (platform::SceneObject* root : roots)
            world().destroy(root);
        // This frame lets the destruction finish before new objects with the same names are built.
        step();
        // Both maps still refer to objects that are now gone, and create() fills them again
        // through build().
        panels.clear();
        anchors.clear();
        create();
        open();
    }

    // `name` is also the key under which the planet saves that it is open, and `target` is the
    // number of bought cafes that opens it. Planet_0 is given 5 but starts open, so it does not
    // depend on the count.
    game::Planet* makePlanet(const std::string& name, platform::Vec3 at, bool unlocked, int target) {
        platform::SceneObject* o = make(name, globes);
        o->setLocalPosition(at);
        auto* p = o->addComponent<game::Planet>();
        p->prefname = name;
        p->IsUnlocked = unlocked;
        p->TargetCount = target;
        p->LockedObj = make("Lock", o);
        return p;
    }
    game::Cafe* makeCafe(game::Planet* planet, const std::string& name, platform::Vec3 at, bool unlocked) {
        // The cafe is a child of its planet, so it is carried along when the planet turns.
        platform::SceneObject* o = make(name, &planet->object());
        o->setLocalPosition(at);
        // The cafe's own up axis has to point away from the planet's centre. The forward direction
        // must not be parallel to it, so a cafe at {0, 3, 0} looks along z and one at {3, 0, 0}
        // looks along y.
        o->setLocalRotation(platform::math::LookRotation(
            at.y != 0 ? platform::Vec3{0, 0, 1} : platform::Vec3{0, 1, 0}, platform::math::Normalized(at)));
        auto* c = o->addComponent<game::Cafe>();
        auto* price = o->addComponent<game::SpendMoney>();
        price->MaxAmount = 500;
        price->AutoReset = false;
        // The actions find their targets by component and method name. A full payment calls Cafe's
        // Unlock and a pour calls its SaveCash, so renaming either method breaks the link without
        // a compile error.
        price->spendAction.add(o, "Cafe", "Unlock");
        price->spendRefresh.add(o, "Cafe", "SaveCash");
        c->spendmoney = price;
        c->IsUnlocked = unlocked;
        c->ThePlanet = planet;
        c->UnlockedObj = make("Open", o);
        c->LockedObj = make("Locked", o);
        platform::SceneObject* forward = make("Forward", o);
        // Measured along the cafe's up axis, so for a cafe at distance 3 this point lies 4.5 from
        // the planet's centre.
        forward->setLocalPosition({0, 1.5f, 0});
        c->ForwardPos = forward;
        c->IncomeText = make("Income", o)->addComponent<platform::Text>();
        c->OfflineCashText = make("Cash", o)->addComponent<platform::Text>();
        c->StarOnMat = on;
        c->StarOffMat = off;
        for (int i = 0; i < 5; ++i) {
            platform::SceneObject* star = make("Star" + std::to_string(i), o);
            // The renderer sits on a child of the star, which is why lit() searches the children.
            make("Model", star)->addComponent<platform::MeshRenderer>();
            c->RatingStars.emplace_back(star);
        }
        planet->cafees.emplace_back(c);
        return c;
    }

    // Compares the identity of the material, not its look. It can tell the states apart only while
    // `on` and `off` are two separate objects, as create() makes them.
    bool lit(const game::Cafe& c, int star) const {
        return c.RatingStars[static_cast<size_t>(star)]
                   ->getComponentInChildren<platform::MeshRenderer>()
                   ->sharedMaterial() == on;
    }
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        // The cast is to a reference, so it throws if the analytics service is not the fake one.
        // The events are not cleared by restart(), which lets a test check that something was sent
        // only once across sessions.
        for (const auto& e : dynamic_cast<platform::FakeAnalytics&>(platform::Services::analytics()).events)
            names.push_back(e.name);
        return names;
    }
    static int Sent(const std::string& name) {
        const auto all = Events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }

    platform::SceneObject* globes = nullptr;
    std::shared_ptr<platform::Material> on, off;
    game::Planet* planet0 = nullptr;
    game::Planet* planet1 = nullptr;
    std::vector<game::Cafe*> cafes;
    game::PlanetsManager* screen = nullptr;
};

}  // namespace testing_support
