// Notifications: a panel that lives 3 s unless extended, its marker 0.2 s longer, and the marker
// pinned over its world object inside the safe area.

#include "support/EngineFixture.h"

#include "core/GameManager.h"
#include "platform/app/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "presentation/NotificationMan.h"
#include "presentation/NotificationUi.h"
#include "presentation/NotificationWorld.h"

#include <gmock/gmock.h>

using namespace platform;
using game::NotificationMan;
using game::NotificationUi;
using game::NotificationWorld;

namespace {

// Builds the set that a notification needs: a manager with a panel template and a marker template,
// the two parents that copies go under, a main camera, and an object in the world for markers to
// follow. CreateNotification gives a panel, and the panel's notworld leads to its marker.
class NotificationTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::GameManager::instance.reset();
        SceneObject* managers = make("GameManager");
        gm = managers->addComponent<game::GameManager>();
        man = managers->addComponent<NotificationMan>();
        // Must be set before the first notification, because a panel gets its marker through the
        // game manager's notificationMan.
        gm->notificationMan = man;
        man->SpawnParent = make("Panels");
        man->WorldUiSpawnParent = make("Markers");

        // The templates live under world().templates() rather than in the scene, so they do not
        // count as panels on show.
        SceneObject* panel = world().createObjectIn(&world().templates(), "Notification");
        auto* ui = panel->addComponent<NotificationUi>();
        ui->DetailsText =
            world().createObjectIn(&world().templates(), "Details", panel)->addComponent<Text>();
        man->NotificationPref = panel;
        SceneObject* marker = world().createObjectIn(&world().templates(), "Marker");
        marker->addComponent<NotificationWorld>();
        man->NotificationWorldPref = marker;

        // Looks along +z from the origin: the anchor at (0, 0, 10) is the middle of the screen.
        camera = make("MainCamera")->addComponent<Camera>();
        camera->isMain = true;
        anchor = make("Station");
        anchor->setPosition({0, 0, 10});
        step();
    }
    void TearDown() override {
        game::GameManager::instance.reset();
        EngineFixture::TearDown();
    }

    // Returns null when the panel has no marker. The panel must have a NotificationUi.
    static NotificationWorld* MarkerOf(SceneObject* panel) {
        SceneObject* marker = panel->getComponent<NotificationUi>()->notworld.get();
        return marker ? marker->getComponent<NotificationWorld>() : nullptr;
    }
    // Expired and stocked panels wait switched off and are expected not to count here, so the
    // number is that of notifications on show.
    static size_t LivePanels() {
        size_t n = 0;
        for (NotificationUi* ui : World::instance().findAll<NotificationUi>())
            n += ui->isDestroyed() ? 0 : 1;
        return n;
    }

    game::GameManager* gm = nullptr;
    NotificationMan* man = nullptr;
    Camera* camera = nullptr;
    SceneObject* anchor = nullptr;
};

TEST_F(NotificationTest, ANotificationNobodyExtendsGoesAfterThreeSecondsAndItsMarkerAFifthLater) {
    const float made = Time::time();
    SceneObject* created = man->CreateNotification("COLLECT CASH", anchor);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parent(), man->SpawnParent.get());
    EXPECT_EQ(created->getComponent<NotificationUi>()->DetailsText->text(), "COLLECT CASH");
    NotificationWorld* marker = MarkerOf(created);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->object().parent(), man->WorldUiSpawnParent.get());
    EXPECT_EQ(marker->trans.get(), anchor);

    // An ObjectRef reads as empty once its panel or marker has expired, while a plain pointer
    // would still lead to the object that is kept for reuse.
    ObjectRef panel = created, markerObject = &marker->object();
    float panelGone = -1, markerGone = -1;
    // 300 frames are 5 s, well over the 3.2 s needed. If something never expires, its time stays
    // at -1 and the checks below fail.
    for (int frame = 0; frame < 300 && markerGone < 0; ++frame) {
        step();
        if (panelGone < 0 && !panel) panelGone = Time::time();
        if (markerGone < 0 && !markerObject) markerGone = Time::time();
    }
    const float frame = 1.0f / 60.0f;
    EXPECT_NEAR(panelGone - made, 3.0f, 1.5f * frame);
    EXPECT_NEAR(markerGone - panelGone, 0.2f, 1.5f * frame);
}

TEST_F(NotificationTest, AStationExtendingEveryFrameKeepsOnePanelUntilHalfASecondAfterItStops) {
    ObjectRef stored;
    int created = 0;
    float lastExtension = 0;
    // Five seconds of trouble: longer than a panel lives on its own.
    for (int frame = 0; frame < 300; ++frame) {
        // As long as the extensions work, the reference is empty on the first pass only, which is
        // why created must end at 1.
        if (SceneObject* panel = stored.get()) {
            panel->getComponent<NotificationUi>()->KeepAlive(0.5f);
        } else {
            stored = man->CreateNotification("STUCK", anchor);
            ++created;
        }
        lastExtension = Time::time();
        step();
        ASSERT_EQ(LivePanels(), 1u) << "frame " << frame;
    }
    EXPECT_EQ(created, 1);
    float gone = -1;
    for (int frame = 0; frame < 120 && gone < 0; ++frame) {
        step();
        if (!stored) gone = Time::time();
    }
    // The panel's own three seconds ran out long ago, so the last KeepAlive sets the end: about 30
    // frames after it.
    EXPECT_NEAR(gone - lastExtension, 0.5f, 1.5f / 60.0f);
    EXPECT_EQ(LivePanels(), 0u);
}

TEST_F(NotificationTest, AnExpiredPanelAndMarkerAreReusedForTheNextNotificationAndOldHoldersSeeThemGone) {
    SceneObject* first = man->CreateNotification("STUCK", anchor);
    SceneObject* firstMarker = &MarkerOf(first)->object();
    ObjectRef heldPanel = first, heldMarker = firstMarker;
    step(200);  // past the panel's three seconds and its marker's fifth after
    ASSERT_FALSE(heldPanel) << "whoever kept the panel sees it gone";
    ASSERT_FALSE(heldMarker);
    EXPECT_EQ(LivePanels(), 0u);
    EXPECT_FALSE(first->activeSelf()) << "kept switched off, not shown";

    // A sibling added after the first panel, so that the reused panel comes last only if it is
    // moved behind it.
    SceneObject* later = make("Other", man->SpawnParent.get());
    anchor->setPosition({1, 0, 10});
    SceneObject* second = man->CreateNotification("COLLECT CASH", anchor);
    EXPECT_EQ(second, first) << "the expired panel is shown again, not copied anew";
    EXPECT_EQ(&MarkerOf(second)->object(), firstMarker);
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(second->getComponent<NotificationUi>()->DetailsText->text(), "COLLECT CASH");
    EXPECT_EQ(man->SpawnParent->children().back(), second) << "last in the area, as a new one would be";
    EXPECT_EQ(man->SpawnParent->children().front(), later);
    // The same object is on show again, yet the old reference stays empty: a reference belongs to
    // one showing, not to the object.
    EXPECT_FALSE(heldPanel) << "the old holder does not get the new notification";
    EXPECT_EQ(LivePanels(), 1u);

    // The reused one lives its own three seconds and goes as a new one would.
    const float shown = Time::time();
    ObjectRef panel = second;
    float gone = -1;
    for (int frame = 0; frame < 300 && gone < 0; ++frame) {
        step();
        if (!panel) gone = Time::time();
    }
    EXPECT_NEAR(gone - shown, 3.0f, 1.5f / 60.0f);

    // Two at once: one kept panel is there, the second is a new copy.
    SceneObject* a = man->CreateNotification("Max", anchor);
    SceneObject* b = man->CreateNotification("STUCK", anchor);
    EXPECT_EQ(a, first);
    EXPECT_NE(b, first);
    EXPECT_EQ(LivePanels(), 2u);
}

TEST_F(NotificationTest, AStockMadeAtStartServesThatManyNotificationsAtOnceWithoutCopying) {
    auto* stocked = make("Stocked")->addComponent<NotificationMan>();
    stocked->SpawnParent = make("StockedPanels");
    stocked->WorldUiSpawnParent = make("StockedMarkers");
    stocked->NotificationPref = man->NotificationPref;
    stocked->NotificationWorldPref = man->NotificationWorldPref;
    // Set before the step below, in which the maker builds its stock.
    stocked->Stock = 3;
    gm->notificationMan = stocked;  // a panel asks the game's maker for its marker
    step();
    EXPECT_EQ(stocked->SpawnParent->childCount(), 3u);
    EXPECT_EQ(stocked->WorldUiSpawnParent->childCount(), 3u);
    EXPECT_EQ(LivePanels(), 0u) << "the stock waits switched off";

    // Counted after the stock is built. No frame passes from here to the end of the test, so no
    // panel expires and goes back into stock.
    const size_t objects = world().objectCount();
    std::vector<SceneObject*> shown;
    for (const char* text : {"A", "B", "C"}) {
        SceneObject* panel = stocked->CreateNotification(text, anchor);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(panel->getComponent<NotificationUi>()->DetailsText->text(), text);
        ASSERT_NE(MarkerOf(panel), nullptr);
        EXPECT_EQ(MarkerOf(panel)->object().parent(), stocked->WorldUiSpawnParent.get());
        shown.push_back(panel);
    }
    EXPECT_EQ(world().objectCount(), objects) << "three at once come from stock";
    EXPECT_EQ(LivePanels(), 3u);
    EXPECT_NE(stocked->CreateNotification("D", anchor), nullptr);
    EXPECT_GT(world().objectCount(), objects) << "a fourth is copied";
}

TEST_F(NotificationTest, MarkersStayTenPixelsInsideTheSafeArea) {
    Screen::setSafeArea({0, 0, 600, 1000});
    SceneObject* panel = man->CreateNotification("Max", anchor);
    NotificationWorld* marker = MarkerOf(panel);
    EXPECT_EQ(marker->MaxBounds, (Vec2{600, 1000}));
    // Until a frame has run, the marker stands on the far corner of the bounds, without the ten
    // pixel margin.
    EXPECT_EQ(marker->object().position(), (Vec3{600, 1000, 0})) << "placed before its first frame";

    const Vec3 middle = camera->worldToScreenPoint({0, 0, 10});
    struct Case {
        const char* where;
        Vec3 world;
        float x, y;
    };
    // With bounds of 600 by 1000, the margin of 10 limits x to 10..590 and y to 10..990. The axis
    // that is not pushed out keeps the middle of the screen.
    const Case cases[] = {
        {"far left", {-500, 0, 10}, 10, middle.y},   {"far right", {500, 0, 10}, 590, middle.y},
        {"far above", {0, 500, 10}, middle.x, 990},  {"far below", {0, -500, 10}, middle.x, 10},
        {"in view", {0, 0, 10}, middle.x, middle.y},
    };
    // The above and below cases expect an unchanged x, which holds only if the middle itself lies
    // inside the limits.
    ASSERT_GT(middle.x, 10);
    ASSERT_LT(middle.x, 590);
    for (const Case& c : cases) {
        anchor->setPosition(c.world);
        panel->getComponent<NotificationUi>()->KeepAlive(1);
        step();
        const Vec3 p = marker->object().position();
        EXPECT_FLOAT_EQ(p.x, c.x) << c.where;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.where;
        EXPECT_FLOAT_EQ(p.z, 10) << c.where << ": the depth in front of the camera";
    }
}

TEST_F(NotificationTest, AMarkerWhoseObjectIsBehindTheCameraKeepsItsPlace) {
    anchor->setPosition({2, 1, 10});
    SceneObject* panel = man->CreateNotification("STUCK", anchor);
    NotificationWorld* marker = MarkerOf(panel);
    step();
    const Vec3 placed = marker->object().position();
    ASSERT_GT(placed.z, 0);
    // Far behind, just behind, and at the camera itself, where the depth is 0 and also counts as
    // not in front.
    for (Vec3 behind : {Vec3{2, 1, -10}, Vec3{-300, 40, -0.5f}, Vec3{0, 0, 0}}) {
        anchor->setPosition(behind);
        step();
        EXPECT_EQ(marker->object().position(), placed);
    }
    // This differs from the starting (2, 1, 10), so following it again must change the marker's
    // position.
    anchor->setPosition({0, 0, 10});
    step();
    EXPECT_NE(marker->object().position(), placed) << "it follows again once in front";
}

TEST_F(NotificationTest, MissingTemplatesMakeNothingAndAPanelWithoutAMarkerStillExpires) {
    const ObjectRef markerTemplate = man->NotificationWorldPref;
    // Without a marker template the panel is still made, with an empty notworld.
    man->NotificationWorldPref = nullptr;
    SceneObject* panel = man->CreateNotification("STUCK", anchor);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(MarkerOf(panel), nullptr);
    ObjectRef kept = panel;
    step(181);
    EXPECT_FALSE(kept);

    // Put back so that the missing panel template, and after it the missing marker parent, is the
    // cause of the null result.
    man->NotificationWorldPref = markerTemplate;
    man->NotificationPref = nullptr;
    EXPECT_EQ(man->CreateNotification("STUCK", anchor), nullptr);
    man->WorldUiSpawnParent = nullptr;
    EXPECT_EQ(man->CreateNotificationTarget(anchor), nullptr);
}

TEST_F(NotificationTest, AMarkerWhoseObjectIsGoneStaysAndStillExpires) {
    SceneObject* panel = man->CreateNotification("COLLECT CASH", anchor);
    NotificationWorld* marker = MarkerOf(panel);
    step();
    const Vec3 placed = marker->object().position();
    ObjectRef markerObject = &marker->object();
    World::instance().destroy(anchor);
    step(10);
    EXPECT_EQ(marker->object().position(), placed);
    // With the 11 frames before, this makes about 3.5 s, past the marker's 3.2 s. From here on the
    // reference is used instead of the marker pointer.
    step(200);
    EXPECT_FALSE(markerObject);
}

}  // namespace
