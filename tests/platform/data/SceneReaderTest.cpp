/*
 * Feeds scene text to SceneReader and checks the objects it builds, the references between them
 * and the exact place of each problem. Most tests go through load(); several write the result back
 * with SceneWriter and read it again, so the two sides are held to one format. Templates and
 * assets a scene names are files in the fixture's folder, and Resources keeps what it has loaded,
 * which the error tables have to undo between rows. Line breaks inside the scene texts count,
 * because problems name the line.
 */
#include "DataTestTypes.h"
#include "platform/data/SceneReader.h"
#include "platform/data/SceneWriter.h"
#include "platform/scene/Scene.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

using namespace platform;
using data_test::Everything;
using data_test::Flavor;
using data_test::SubEverything;
using ::testing::HasSubstr;
using testing_support::Marker;

namespace {

class SceneFiles : public data_test::DataFixture {
protected:
    // What one read produced. The roots are plain pointers into the world, good only until it is
    // cleared.
    struct Loaded {
        std::vector<SceneObject*> roots;
        Problems problems;
        std::vector<std::string> texts() const {
            std::vector<std::string> out;
            for (const Problem& p : problems)
                out.push_back(p.text());
            return out;
        }
    };
    // Reads the whole text in one go. Problems are handed back and not asserted, so that the error
    // tests can look at them; even a broken text must leave the reader finished.
    Loaded load(const std::string& text) {
        Scene& scene = world().createScene("Test");
        // The path only names the text in problems; no such file is written to the assets folder.
        SceneReader reader("Scenes/Test.json", text, scene, false);
        reader.readAll();
        EXPECT_TRUE(reader.finished());
        return {reader.roots(), reader.problems()};
    }
    static SceneObject* at(const Loaded& l, const std::string& path) {
        for (SceneObject* r : l.roots) {
            if (r->name() == path) return r;
            if (path.rfind(r->name() + "/", 0) == 0)
                if (SceneObject* o = r->find(path.substr(r->name().size() + 1))) return o;
        }
        return nullptr;
    }
    // Compares the exact type, so a SubEverything is left out although it is an Everything. That
    // comparison is also what makes the cast right.
    static std::vector<Everything*> everything(SceneObject* o) {
        std::vector<Everything*> out;
        for (auto& c : o->components())
            if (&c->typeInfo() == &Everything::staticType()) out.push_back(static_cast<Everything*>(c.get()));
        return out;
    }
};

// Besides one value of each kind, the text holds the awkward cases: references to Root/Child
// before Child is read, a whole number for a float operation, an empty entry in a list, an enum by
// name and by number, and fields whose names clash with the keys of a component entry. A new field
// kind belongs here and in ExpectEveryKind, or the round trip does not cover it.
const char* kEveryKind = R"({
  // one value of every field kind, none of them the default
  "objects": [
    { "name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": 5,
      "components": [
        { "component": "Everything",
          "flag": true, "count": -7, "speed": 2.5, "label": "hi \"there\"", "flavor": "Berry",
          "mask": [0, 3, 31], "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [10, 20, 30],
          "tint": "#FF800040", "target": "Root/Child", "peer": "Root/Child", "swatch": "Swatches/Red",
          "clip": "Blip", "numbers": [5, 6, 7], "targets": ["Root", "Root/Child", null],
          "peers": ["Root", {"object": "Root/Child", "type": "SubEverything"}],
          "tunings": [{"speed": 3}, {"count": 9, "stops": ["Root/Child"]}], "tuning": {"speed": 0.25},
          "onDone": [
            {"target": "Root/Child", "component": "Everything", "operation": "SetCount", "arg": 4},
            {"target": "Root/Child", "operation": "SetActive", "arg": true},
            {"target": "Root", "component": "Everything", "operation": "SetTarget", "arg": "Root/Child"},
            {"target": "Root", "component": "Everything", "operation": "SetSwatch", "arg": {"shine": 0.75}},
            {"target": "Root", "component": "Everything", "operation": "SetSpeed", "arg": 2},
            {"target": "Root", "component": "Everything", "operation": "SetLabel", "arg": "x"},
            {"target": "Root", "component": "Everything", "operation": "Ping"}
          ] },
        { "component": "Everything", "enabled": false, "type": 4, "fields": {"enabled": true},
          "swatch": {"color": [0.1, 0.2, 0.3], "pattern": "dots", "tuning": {"count": 1}} }
      ],
      "children": [
        { "name": "Child", "active": false, "components": [{"component": "SubEverything", "extra": 3, "flavor": 2}] }
      ] }
  ]
})";

// Checks the tree that kEveryKind describes. It runs on the first read and again on what the
// writer made of it, so a value lost or changed on the way fails the second time. A failed
// assertion leaves only this function, not the test that called it.
void ExpectEveryKind(const std::vector<SceneObject*>& roots) {
    ASSERT_EQ(roots.size(), 1u);
    SceneObject* root = roots[0];
    ASSERT_EQ(root->childCount(), 1u);
    SceneObject* child = root->child(0);
    EXPECT_EQ(root->localPosition(), Vec3(1, 2, 3));
    // Rotations are compared by the angle between them, with some tolerance, because turning
    // degrees into a quaternion and back rounds.
    EXPECT_NEAR(math::Angle(root->localRotation(), math::Euler(0, 90, 0)), 0, 1e-3);
    EXPECT_EQ(root->localScale(), Vec3(2));
    EXPECT_EQ(root->layer(), 5);
    EXPECT_FALSE(child->activeSelf());

    ASSERT_EQ(root->components().size(), 2u);
    // The cast relies on the components standing in file order; the size was asserted just above.
    auto& e = static_cast<Everything&>(*root->components()[0]);
    // Found by type although its object is inactive.
    auto* sub = child->getComponent<SubEverything>();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, -7);
    EXPECT_EQ(e.speed, 2.5f);
    EXPECT_EQ(e.label, "hi \"there\"");
    EXPECT_EQ(e.flavor, Flavor::Berry);
    // The list names bits, not a number: 0, 3 and 31 give 1 + 8 + 2147483648 = 2147483657. The
    // shifts are unsigned because bit 31 does not fit a signed int.
    EXPECT_EQ(e.mask, (1u << 0) | (1u << 3) | (1u << 31));
    EXPECT_EQ(e.v2, Vec2(1, 2));
    EXPECT_EQ(e.v3, Vec3(1, 2, 3));
    EXPECT_EQ(e.v4, Vec4(1, 2, 3, 4));
    EXPECT_NEAR(math::Angle(e.turn, math::Euler(10, 20, 30)), 0, 1e-3);
    // Two hex digits a channel, alpha last: FF is 255, 80 is 128, 00 is 0 and 40 is 64, each
    // divided by 255.
    EXPECT_EQ(e.tint, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(e.target.get(), child);
    // The text names only an object; the field's type picks the component on it, and a
    // SubEverything will do where an Everything is wanted.
    EXPECT_EQ(e.peer.get(), sub);
    ASSERT_NE(e.swatch, nullptr);
    EXPECT_EQ(e.swatch->color, Color(1, 0, 0, 1));
    // An asset from a file carries its path, which tells it apart from one written in place and
    // lets it be written back as a name.
    EXPECT_EQ(e.swatch->path, "Swatches/Red");
    ASSERT_NE(e.clip, nullptr);
    EXPECT_EQ(e.clip->sound, "Blip");
    EXPECT_EQ(e.numbers, (std::vector<int>{5, 6, 7}));
    ASSERT_EQ(e.targets.size(), 3u);
    EXPECT_EQ(e.targets[0].get(), root);
    EXPECT_EQ(e.targets[1].get(), child);
    // The written null keeps its place in the list, so the size stays 3 and later entries would
    // not move up.
    EXPECT_FALSE(e.targets[2]);
    ASSERT_EQ(e.peers.size(), 2u);
    // Root has two Everything components; a reference by name alone takes the first, which here is
    // the component holding the list.
    EXPECT_EQ(e.peers[0].get(), &e);
    EXPECT_EQ(e.peers[1].get(), sub);
    ASSERT_EQ(e.tunings.size(), 2u);
    EXPECT_EQ(e.tunings[0].speed, 3.0f);
    EXPECT_EQ(e.tunings[0].count, 3) << "fields not written keep their defaults";
    EXPECT_EQ(e.tunings[1].count, 9);
    ASSERT_EQ(e.tunings[1].stops.size(), 1u);
    EXPECT_EQ(e.tunings[1].stops[0].get(), child);
    EXPECT_EQ(e.tuning.speed, 0.25f);

    // Asserted before the entries are read by index; they keep the order of the file.
    ASSERT_EQ(e.onDone.entries.size(), 7u);
    const auto& calls = e.onDone.entries;
    EXPECT_EQ(calls[0].target.get(), child);
    EXPECT_EQ(calls[0].arg.kind, ArgKind::Int);
    EXPECT_EQ(calls[0].arg.intValue, 4);
    // No component written means the call goes to the object itself, as SetActive does.
    EXPECT_EQ(calls[1].component, "");
    EXPECT_EQ(calls[1].arg.kind, ArgKind::Bool);
    EXPECT_EQ(calls[2].arg.kind, ArgKind::Object);
    // The file gives a string here too, as for SetLabel. It becomes an object because SetTarget
    // takes one.
    EXPECT_EQ(calls[2].arg.objectValue.get(), child);
    // The argument was written in place as an object with one key, and the operation's parameter
    // type says which asset to build from it.
    ASSERT_EQ(calls[3].arg.kind, ArgKind::Asset);
    ASSERT_NE(calls[3].arg.assetValue, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<data_test::Swatch>(calls[3].arg.assetValue)->shine, 0.75f);
    EXPECT_EQ(calls[4].arg.kind, ArgKind::Float) << "the operation's declared kind wins over the written 2";
    EXPECT_EQ(calls[4].arg.floatValue, 2.0f);
    EXPECT_EQ(calls[5].arg.stringValue, "x");
    // Ping takes nothing and its entry has no "arg".
    EXPECT_EQ(calls[6].arg.kind, ArgKind::None);

    auto& second = static_cast<Everything&>(*root->components()[1]);
    // The entry's own "enabled" switches the component off, while the "enabled" under "fields"
    // sets enabledFlag. The two hold opposite values so that a mix-up shows.
    EXPECT_FALSE(second.enabled());
    EXPECT_EQ(second.type, 4) << "a field may be called type";
    EXPECT_TRUE(second.enabledFlag) << "a field called enabled is written under fields";
    ASSERT_NE(second.swatch, nullptr);
    EXPECT_EQ(second.swatch->pattern, "dots");
    // Only three numbers were written; the alpha left out becomes 1.
    EXPECT_EQ(second.swatch->color, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(second.swatch->tuning.count, 1);
    EXPECT_TRUE(second.swatch->path.empty()) << "written in place";
    EXPECT_EQ(sub->extra, 3);
    EXPECT_EQ(sub->flavor, Flavor::Melon) << "enums by number";
}

// Reads, writes, reads again and writes again. The tree must be the same after both reads and the
// text the same after both writes.
TEST_F(SceneFiles, EveryFieldKindReadsAndWritesBackToTheSameTree) {
    // Has to be there before the read, as kEveryKind names it; the clip "Blip" needs no file
    // because its loader knows the name.
    write("Swatches/Red", R"({"color": "#FF0000"})");
    Loaded first = load(kEveryKind);
    // An assertion, because the checks that follow are of no use on a tree with problems.
    // Comparing the texts and not a flag makes a failure print them.
    ASSERT_THAT(first.texts(), ::testing::IsEmpty());
    ExpectEveryKind(first.roots);

    Problems writeProblems;
    // From here on the writer's own output is the input, so a key the reader does not know would
    // come out as a problem.
    const std::string written = SceneWriter::writeText(first.roots, &writeProblems);
    EXPECT_THAT(writeProblems, ::testing::IsEmpty());
    Loaded second = load(written);
    ASSERT_THAT(second.texts(), ::testing::IsEmpty()) << written;
    ExpectEveryKind(second.roots);
    // Catches values that drift a little with each round, and any order that is not fixed.
    EXPECT_EQ(SceneWriter::writeText(second.roots), written) << "writing is stable";

    // The invoked calls reach the loaded targets.
    auto& e = static_cast<Everything&>(*second.roots[0]->components()[0]);
    e.onDone.invoke();
    // The call was written for component "Everything" but reached a SubEverything: the derived
    // type is accepted as the target.
    EXPECT_EQ(second.roots[0]->child(0)->getComponent<SubEverything>()->count, 4);
    // Ping is the last of the seven calls, so the list ran to its end, and ran once.
    EXPECT_EQ(e.pings, 1);
    EXPECT_EQ(e.label, "x");
}

// One field differs from its default, so only that one is written. The whole text is compared,
// which also fixes the order of the keys and shows that position, layer and the like are left out.
TEST_F(SceneFiles, TheWriterLeavesOutDefaults) {
    Loaded l =
        load(R"({"objects": [{"name": "Plain", "components": [{"component": "Everything", "count": 2}]}]})");
    ASSERT_THAT(l.texts(), ::testing::IsEmpty());
    EXPECT_EQ(SceneWriter::write(l.roots).dump(),
              R"({"objects":[{"name":"Plain","components":[{"component":"Everything","count":2}]}]})");
}

// Four objects name two assets twice each. Equal pointers mean that they share one asset, so a
// change made through one object is seen by the other.
TEST_F(SceneFiles, AssetsAreLoadedOncePerTypeAndText) {
    write("Swatches/Red", R"({"color": "#FF0000"})");
    // Other tests load clips too and the counter is never reset on its own.
    data_test::Clip::loads = 0;
    Loaded l = load(R"({"objects": [
        {"name": "A", "components": [{"component": "Everything", "clip": "Pop", "swatch": "Swatches/Red"}]},
        {"name": "B", "components": [{"component": "Everything", "clip": "Pop", "swatch": "Swatches/Red"}]},
        {"name": "C", "components": [{"component": "Everything", "swatch": {"shine": 2}}]},
        {"name": "D", "components": [{"component": "Everything", "swatch": {"shine": 2}}]}]})");
    ASSERT_THAT(l.texts(), ::testing::IsEmpty());
    // The cast needs no check here: each of the four objects has one component, an Everything.
    auto get = [&](int i) { return static_cast<Everything*>(l.roots[i]->components()[0].get()); };
    EXPECT_EQ(data_test::Clip::loads, 1);
    EXPECT_EQ(get(0)->clip, get(1)->clip);
    EXPECT_EQ(get(0)->swatch, get(1)->swatch);
    // Two assets written in place with the same text are one object as well, even though neither
    // has a path.
    EXPECT_EQ(get(2)->swatch, get(3)->swatch);
    EXPECT_NE(get(0)->swatch, get(2)->swatch);
}

// The index counts only siblings of the same name, starting at 0, and a name without an index
// means the first. Among Slot, Slot, Other, Slot, the path Grid/Slot[2] is therefore the fourth
// child and not the third.
TEST_F(SceneFiles, SiblingsOfOneNameAreReachedByIndex) {
    Loaded l = load(R"({"objects": [{"name": "Grid", "children": [
        {"name": "Slot"}, {"name": "Slot"}, {"name": "Other"}, {"name": "Slot"},
        {"name": "Pointer", "components": [{"component": "Everything",
            "targets": ["Grid/Slot", "Grid/Slot[1]", "Grid/Slot[2]"]}]}]}]})");
    ASSERT_THAT(l.texts(), ::testing::IsEmpty());
    SceneObject* grid = l.roots[0];
    auto* e = grid->child(4)->getComponent<Everything>();
    ASSERT_EQ(e->targets.size(), 3u);
    EXPECT_EQ(e->targets[0].get(), grid->child(0));
    EXPECT_EQ(e->targets[1].get(), grid->child(1));
    EXPECT_EQ(e->targets[2].get(), grid->child(3));
    // The writer has to add the index by itself, or the reference would come back as the first
    // Slot.
    EXPECT_THAT(SceneWriter::writeText(l.roots), HasSubstr(R"("Grid/Slot[2]")"));
}

// Host carries an Everything and two SubEverything, with counts 1, 2 and 3. The index counts only
// components that fit the asked type. By name alone the first fits, giving 1; index 1 gives 2,
// since derived types fit too; type SubEverything gives 2, and with index 1 it gives 3.
TEST_F(SceneFiles, ComponentReferencesChooseByTypeAndIndex) {
    Loaded l = load(R"({"objects": [
        {"name": "Host", "components": [{"component": "Everything", "count": 1}, {"component": "SubEverything", "count": 2},
                                         {"component": "SubEverything", "count": 3}]},
        {"name": "User", "components": [{"component": "Everything", "peers": [
            "Host", {"object": "Host", "index": 1}, {"object": "Host", "type": "SubEverything"},
            {"object": "Host", "type": "SubEverything", "index": 1}]}]}]})");
    ASSERT_THAT(l.texts(), ::testing::IsEmpty());
    auto* user = l.roots[1]->getComponent<Everything>();
    // The counts stand for the components themselves, so that the two reads, which make different
    // objects, can be compared. An empty reference becomes -1.
    std::vector<int> counts;
    for (auto& p : user->peers)
        counts.push_back(p ? p->count : -1);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 3}));
    // The writer may choose another way to name a component than the text above did; what counts
    // is that the references lead to the same ones.
    Loaded again = load(SceneWriter::writeText(l.roots));
    ASSERT_THAT(again.texts(), ::testing::IsEmpty());
    std::vector<int> countsAgain;
    for (auto& p : again.roots[1]->getComponent<Everything>()->peers)
        countsAgain.push_back(p ? p->count : -1);
    EXPECT_EQ(countsAgain, counts);
}

// One template is used twice, once as it is and once with nearly everything changed. Component
// entries of an instance are matched by type and order: the first Everything entry changes the
// first Everything of the template, the second the second, and an entry with no partner adds a
// component. Parts inside are reached through "overrides", by their names in the template.
TEST_F(SceneFiles, TemplateInstancesTakeTheirOverrides) {
    write("Templates/Cup", R"({"objects": [{"name": "Cup", "position": [0, 1, 0],
        "components": [{"component": "Everything", "count": 1, "label": "cup", "target": "Cup/Straw"},
                       {"component": "Everything", "count": 2}],
        "children": [{"name": "Straw", "components": [{"component": "Marker", "id": 5}]}, {"name": "Lid"}]}]})");
    Loaded l = load(R"({"objects": [{"name": "Shop", "children": [
        {"template": "Templates/Cup"},
        {"template": "Templates/Cup", "name": "Big Cup", "position": [5, 0, 0], "active": false,
         "components": [{"component": "Everything", "label": "big"}, {"component": "Everything", "count": 20},
                        {"component": "Everything", "count": 30}, {"component": "Marker", "id": 9}],
         "overrides": {"Straw": {"active": false, "components": [{"component": "Marker", "id": 6}],
                                 "children": [{"name": "Bend"}]},
                       "Lid": {"name": "Top"}},
         "children": [{"name": "Sticker"}]},
        {"name": "Counter", "components": [{"component": "Everything", "target": "Shop/Big Cup/Straw/Bend",
                                             "peer": "Shop/Big Cup"}]}]}]})");
    // Has to come first: the lines below walk the tree by index.
    ASSERT_THAT(l.texts(), ::testing::IsEmpty());
    SceneObject* shop = l.roots[0];
    SceneObject* plain = shop->child(0);
    SceneObject* big = shop->child(1);
    // Without a name of its own, the instance takes the template's.
    EXPECT_EQ(plain->name(), "Cup");
    EXPECT_EQ(plain->localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(everything(plain)[0]->target.get(), plain->child(0)) << "points into its own copy";

    EXPECT_EQ(big->name(), "Big Cup");
    EXPECT_EQ(big->localPosition(), Vec3(5, 0, 0));
    EXPECT_FALSE(big->activeSelf());
    // The template brings two components of this type and the instance lists three entries, hence
    // three in all.
    auto e = everything(big);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0]->label, "big");
    EXPECT_EQ(e[0]->count, 1) << "a field not overridden keeps the template's value";
    EXPECT_EQ(e[0]->target.get(), big->child(0));
    EXPECT_EQ(e[1]->count, 20);
    EXPECT_EQ(e[2]->count, 30) << "a third entry of a type adds a component";
    // The Marker of the template sits on Straw, not on Cup, so this entry adds one and leaves
    // Straw's own to its override.
    EXPECT_EQ(big->getComponent<Marker>()->id, 9);
    // The template's children come first, in their order and with Lid renamed to Top; Sticker,
    // added by the instance, follows.
    ASSERT_EQ(big->childCount(), 3u);
    SceneObject* straw = big->child(0);
    EXPECT_FALSE(straw->activeSelf());
    EXPECT_EQ(straw->getComponent<Marker>()->id, 6);
    ASSERT_EQ(straw->childCount(), 1u);
    EXPECT_EQ(big->child(1)->name(), "Top");
    EXPECT_EQ(big->child(2)->name(), "Sticker");

    // The path uses the instance's new name and goes on to Bend, which exists only through an
    // override. References are therefore matched against the finished tree and not against the
    // template's.
    auto* counter = shop->child(2)->getComponent<Everything>();
    EXPECT_EQ(counter->target.get(), straw->child(0));
    EXPECT_EQ(counter->peer.get(), e[0]);

    // The store loads a template once, so this is the very object the two instances were copied
    // from. A change written into it would show up in every later copy.
    SceneObject* tmpl = Resources::instance().loadTemplate("Templates/Cup");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(everything(tmpl)[0]->label, "cup") << "the template itself is untouched";
    EXPECT_EQ(tmpl->child(0)->getComponent<Marker>()->id, 5);
    EXPECT_EQ(tmpl->child(1)->name(), "Lid");
}

// Two kinds of reference meet here. A path inside the template's own file moves with each copy and
// points into that copy; a reference written with "template" keeps pointing at the stored
// template, however many copies there are.
TEST_F(SceneFiles, ReferencesInsideAndAcrossTemplates) {
    write("Templates/Straw", R"({"objects": [{"name": "Straw",
        "components": [{"component": "Everything", "label": "straw"}], "children": [{"name": "Tip"}]}]})");
    write("Templates/Cup", R"({"objects": [{"name": "Cup",
        "components": [{"component": "Everything",
            "target": {"template": "Templates/Straw"},
            "targets": ["Cup/Inner/Tip", {"template": "Templates/Straw", "object": "Straw/Tip"}],
            "peer": "Cup/Inner"}],
        "children": [{"template": "Templates/Straw", "name": "Inner"}]}]})");
    Loaded l = load(R"({"objects": [{"template": "Templates/Cup", "name": "A"},
                                      {"template": "Templates/Cup", "name": "B"}]})");
    ASSERT_THAT(l.texts(), ::testing::IsEmpty());
    // Comes from the store, which holds one object per path, so it can be compared by pointer with
    // what the fields hold.
    SceneObject* strawTemplate = Resources::instance().loadTemplate("Templates/Straw");
    ASSERT_NE(strawTemplate, nullptr);
    EXPECT_FALSE(strawTemplate->isLive());
    // Both copies are checked, so a reference from B that led into A would be noticed.
    for (SceneObject* cup : l.roots) {
        SCOPED_TRACE(cup->name());
        auto* e = cup->getComponent<Everything>();
        SceneObject* inner = cup->child(0);
        EXPECT_EQ(e->target.get(), strawTemplate) << "a template field points at the template itself";
        ASSERT_EQ(e->targets.size(), 2u);
        EXPECT_EQ(e->targets[0].get(), inner->child(0)) << "inside the nested instance of this copy";
        EXPECT_EQ(e->targets[1].get(), strawTemplate->child(0));
        EXPECT_EQ(e->peer.get(), inner->getComponent<Everything>());
        EXPECT_EQ(e->peer->label, "straw");
    }
    // The template object is not among the written roots, yet this is no problem for the writer:
    // it is named by its template path. The match below includes the line breaks and indentation
    // of the written text.
    const std::string written = SceneWriter::writeText(l.roots);
    EXPECT_THAT(written, HasSubstr(R"("target": {
            "template": "Templates/Straw"
          })"));
    // The template is still in the store, so the second read must arrive at the same object and
    // not load another.
    Loaded again = load(written);
    ASSERT_THAT(again.texts(), ::testing::IsEmpty());
    EXPECT_EQ(again.roots[0]->getComponent<Everything>()->target.get(), strawTemplate);
}

// One row of the error tables: the files are written, the scene is read, and some problem must
// contain the expected text. Where that text begins with an object or a field and not with a file,
// the row leaves the line open.
struct ErrorCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // other content files
    std::string scene;
    std::string expected;  // a substring of one problem's text
};

// One mistake a row, each with the place and the words it must be reported with. A mistake in a
// template is reported in the template's file, and a cycle at the entry that closes it: A uses B,
// and the entry in B that asks for A again is the one named.
TEST_F(SceneFiles, EveryKindOfErrorIsReportedWhereItIs) {
    const ErrorCase cases[] = {
        {"invalid JSON",
         {},
         "{\n \"objects\": [\n  {\"name\": \"A\",,}\n ]\n}",
         "Scenes/Test.json:3: invalid JSON: syntax error"},
        {"unknown component type",
         {},
         "{\"objects\": [\n{\"name\": \"A\",\n \"components\": [{\"component\": \"Nope\"}]}]}",
         "Scenes/Test.json:3: A: unknown component type Nope"},
        {"unknown field",
         {},
         "{\"objects\": [\n{\"name\": \"A\", \"components\": [\n {\"component\": \"Everything\",\n  "
         "\"cuont\": "
         "3}]}]}",
         "Scenes/Test.json:4: A: Everything.cuont: unknown field: Everything has no field cuont"},
        {"wrong value type",
         {},
         "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"component\": \"Everything\", \"speed\": "
         "\"fast\"}]}]}",
         "Scenes/Test.json:2: A: Everything.speed: wrong value type: expected a number, got \"fast\""},
        {"an int that is not whole",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"count\": "
         "2.5}]}]}",
         "A: Everything.count: wrong value type: expected an int, got 2.5"},
        {"a list element",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\",\n \"numbers\": "
         "[1,\n "
         "\"two\"]}]}]}",
         "Scenes/Test.json:3: A: Everything.numbers[1]: wrong value type: expected an int, got \"two\""},
        {"a record field",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"tunings\": "
         "[{\"sped\": 1}]}]}]}",
         "A: Everything.tunings[0].sped: unknown field"},
        {"an enum name",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"flavor\": "
         "\"Kiwi\"}]}]}",
         "Everything.flavor: Flavor has no value \"Kiwi\" (values: None, Melon, Berry)"},
        {"a mask bit",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"mask\": [1, "
         "32]}]}]}",
         "Everything.mask[1]: wrong value type: expected a bit 0..31, got 32"},
        {"a colour",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"tint\": "
         "\"#12345\"}]}]}",
         "Everything.tint: wrong value type: expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got "
         "\"#12345\""},
        {"unresolved reference",
         {},
         "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"component\": \"Everything\", \"target\": "
         "\"A/Nobody\"}]}]}",
         "Scenes/Test.json:2: A: Everything.target: unresolved reference: no object \"A/Nobody\" in "
         "Scenes/Test.json"},
        {"a component that is not there",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"peer\": "
         "\"B\"}]}, "
         "{\"name\": \"B\"}]}",
         "A: Everything.peer: unresolved reference: B has no Everything"},
        {"template not found",
         {},
         "{\"objects\": [{\"name\": \"A\", \"children\": [\n{\"template\": \"Templates/Cup\"}]}]}",
         "Scenes/Test.json:2: A/Cup: template not found: Templates/Cup (no file Templates/Cup.json in the "
         "assets)"},
        {"a cycle of templates",
         {{"Templates/A",
           "{\"objects\": [{\"name\": \"A\", \"children\": [{\"template\": \"Templates/B\"}]}]}"},
          {"Templates/B",
           "{\"objects\": [{\"name\": \"B\", \"children\": [\n{\"template\": \"Templates/A\"}]}]}"}},
         "{\"objects\": [{\"template\": \"Templates/A\"}]}",
         "Templates/B.json:2: B/A: cycle of template instances: Templates/A -> Templates/B -> Templates/A"},
        {"a broken template",
         {{"Templates/A", "{\"objects\": [{\"name\": \"A\",\n \"layer\": 99}]}"}},
         "{\"objects\": [{\"template\": \"Templates/A\"}]}",
         "Templates/A.json:2: A: layer: wrong value type"},
        {"a template with two objects",
         {{"Templates/Two", "{\"objects\": [{\"name\": \"A\"}, {\"name\": \"B\"}]}"}},
         "{\"objects\": [{\"template\": \"Templates/Two\"}]}",
         "Templates/Two.json:1: a template file holds exactly one object, not 2"},
        {"an override of nothing",
         {{"Templates/Cup", "{\"objects\": [{\"name\": \"Cup\"}]}"}},
         "{\"objects\": [{\"template\": \"Templates/Cup\", \"overrides\": {\"Nope\": {}}}]}",
         "Cup: no object \"Nope\" inside the instance of Templates/Cup"},
        {"a call with the wrong argument",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"onDone\": [\n"
         "{\"target\": \"A\", \"component\": \"Everything\", \"operation\": \"SetCount\", \"arg\": "
         "\"four\"}]}]}]}",
         "Scenes/Test.json:2: A: Everything.onDone[0].arg: wrong value type: SetCount takes an int, got "
         "\"four\""},
        {"a call of an unknown operation",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"onDone\": [\n"
         "{\"target\": \"A\", \"component\": \"Everything\", \"operation\": \"Jump\"}]}]}]}",
         "A: Everything.onDone[0]: Everything has no operation Jump"},
        {"a call of an object operation that does not exist",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"onDone\": [\n"
         "{\"target\": \"A\", \"operation\": \"Explode\"}]}]}]}",
         "A: Everything.onDone[0]: objects have no operation Explode taking none"},
        {"a call whose target lacks the component",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"onDone\": [\n"
         "{\"target\": \"B\", \"component\": \"Everything\", \"operation\": \"Ping\"}]}]}, {\"name\": "
         "\"B\"}]}",
         "A: Everything.onDone[0].target: the target B has no Everything"},
        {"an asset the loader refuses",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"clip\": "
         "\"Boom\"}]}]}",
         "A: Everything.clip: cannot load Clip \"Boom\": no clip called Boom"},
        {"an asset file with an error",
         {{"Swatches/Bad", "{\n\"shine\": \"very\"}"}},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"swatch\": "
         "\"Swatches/Bad\"}]}]}",
         "Everything.swatch: cannot load Swatch \"Swatches/Bad\": Swatches/Bad.json:2: shine: wrong value "
         "type"},
        {"an asset that cannot be written in place",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"clip\": "
         "{\"sound\": "
         "1}}]}]}",
         "Everything.clip: Clip cannot be written in place; give its path"},
        {"a misspelt key",
         {},
         "{\"objects\": [{\"name\": \"A\",\n \"postion\": [1, 2, 3]}]}",
         "Scenes/Test.json:2: A: postion: unknown key postion"},
        {"an object without a name",
         {},
         "{\"objects\": [\n{\"name\": \"A\", \"children\": [\n{\"layer\": 2}]}]}",
         "Scenes/Test.json:3: A: an object needs a name"},
        {"a name with a slash",
         {},
         "{\"objects\": [{\"name\": \"A/B\"}]}",
         "object names cannot contain '/'"},
        {"a file without objects", {}, "{\"objcts\": []}", "Scenes/Test.json:1: unknown key objcts"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows use one path with different content, such as Templates/A, and what an
        // earlier row loaded would be used again. The files themselves stay on disk from row to
        // row, so the row that expects Templates/Cup to be missing has to stand before the rows
        // that write it.
        Resources::instance().forget();
        for (auto& [path, text] : c.files)
            write(path, text);
        Loaded l = load(c.scene);
        // Other problems may come along with the expected one; a row makes no claim about them.
        EXPECT_THAT(l.texts(), ::testing::Contains(HasSubstr(c.expected)));
    }
}

// Objects nested `levels` deep, one per line below the first: level k opens on line k + 1.
std::string NestedScene(int levels) {
    std::string text = "{\"objects\": [\n";
    for (int i = 1; i < levels; ++i)
        text += "{\"name\": \"A\", \"children\": [\n";
    text += "{\"name\": \"A\"}";
    // Closes the levels that were opened with children; the innermost object has already closed
    // itself.
    for (int i = 1; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

// RepeatedPath("A", 3) gives A/A/A, the path of the third object in a nested scene.
std::string RepeatedPath(const std::string& name, int count) {
    std::string path = name;
    for (int i = 1; i < count; ++i)
        path += "/" + name;
    return path;
}

// Very large numbers and very deep nesting must end as ordinary problems with a place, not as
// infinite values or a crash, and within a time limit.
TEST_F(SceneFiles, HostileNumbersAndNestingAreLocatedProblemsFoundQuickly) {
    const ErrorCase cases[] = {
        {"a number beyond any field",
         {},
         "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"component\": \"Everything\",\n \"speed\": "
         "1e999}]}]}",
         "Scenes/Test.json:3: number overflow: 1e999 is too large for any field"},
        {"a number beyond any field in a material file",
         {{"Swatches/Hot", "{\"color\": \"#FF0000\",\n\"shine\": -1e999}"}},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"swatch\": "
         "\"Swatches/Hot\"}]}]}",
         "A: Everything.swatch: cannot load Swatch \"Swatches/Hot\": Swatches/Hot.json:2: number overflow: "
         "-1e999 is too large for any field"},
        {"a number beyond any field in a level",
         {{"Levels/Cafe", "{\"objects\": [{\"name\": \"Cafe\",\n\n \"position\": [0, 1e400, 0]}]}"}},
         "{\"objects\": [{\"template\": \"Levels/Cafe\"}]}",
         "Levels/Cafe.json:3: number overflow: 1e400 is too large for any field"},
        {"a number beyond a float field",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"swatch\": "
         "{\"shine\":\n 1e300}}]}]}",
         "Scenes/Test.json:2: A: Everything.swatch.shine: number overflow: 1e+300 is too large for a float"},
        {"a position beyond a float",
         {},
         "{\"objects\": [{\"name\": \"A\",\n \"position\": [0, -3.5e38, 0]}]}",
         "Scenes/Test.json:2: A: position: number overflow: -3.5e+38 is too large for a float"},
        {"a call argument beyond a float",
         {},
         "{\"objects\": [{\"name\": \"A\", \"components\": [{\"component\": \"Everything\", \"onDone\": [\n"
         "{\"target\": \"A\", \"component\": \"Everything\", \"operation\": \"SetSpeed\", \"arg\": "
         "1e39}]}]}]}",
         "Scenes/Test.json:2: A: Everything.onDone[0].arg: number overflow: 1e+39 is too large for a float"},
        {"text after the scene",
         {},
         "{\"objects\": []}\n}",
         "Scenes/Test.json:2: invalid JSON: syntax error while parsing value - unexpected '}'; expected end "
         "of input"},
        {"20,000 nested children",
         {},
         NestedScene(20000),
         "Scenes/Test.json:513: lists and objects nest deeper than 1024 levels"},
        {"300 nested children",
         {},
         NestedScene(300),
         "Scenes/Test.json:258: " + RepeatedPath("A", 256) + ": objects nest deeper than 256 levels"},
        {"an object inside a renamed part of an instance",
         {{"Templates/Cup", "{\"objects\": [{\"name\": \"Cup\", \"children\": [{\"name\": \"Lid\"}]}]}"}},
         "{\"objects\": [{\"name\": \"Shop\", \"children\": [{\"name\": \"Slot\"},\n"
         "{\"template\": \"Templates/Cup\", \"name\": \"Slot\", \"overrides\": {\"Lid\": {\"name\": "
         "\"Top\",\n \"children\": [{\"name\": \"X\", \"layer\": 99}]}}}]}]}",
         "Scenes/Test.json:3: Shop/Slot[1]/Top/X: layer: wrong value type"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // As in the table above, rows must not be answered from what an earlier row loaded.
        Resources::instance().forget();
        for (auto& [path, text] : c.files)
            write(path, text);
        // Started after the files are written, so only the read is measured.
        const auto start = std::chrono::steady_clock::now();
        Loaded l = load(c.scene);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_THAT(l.texts(), ::testing::Contains(HasSubstr(c.expected)));
        // The limit is generous for slow machines. It is there for a read that goes on working
        // through all 20,000 levels at growing cost after the limit was passed.
        EXPECT_LT(seconds, 10.0) << "refused long after it was read";
    }
}

// A parent of `count` children of one name, each pointing at the next by its indexed path; the last
// one's count is not a number.
std::string ManySiblings(int count) {
    std::string text = "{\"objects\": [{\"name\": \"Shop\", \"children\": [";
    // Every child after the first begins a new line, so child i stands on line i + 1 and the
    // faulty last one on line count. The remainder makes the last child point back at Slot[0]:
    // with 3 children the targets are 1, 2 and 0.
    for (int i = 0; i < count; ++i)
        text +=
            std::string(i ? ",\n" : "") +
            "{\"name\": \"Slot\", \"components\": [{\"component\": \"Everything\", \"target\": \"Shop/Slot[" +
            std::to_string((i + 1) % count) + "]\"" + (i + 1 == count ? ", \"count\": \"x\"" : "") + "}]}";
    return text + "]}]}";
}

// Equal names are the hard case: finding Slot[n], or naming it in a problem, by walking over the
// siblings each time would make the read quadratic. The test compares two sizes with each other,
// so it does not depend on how fast the machine is.
TEST_F(SceneFiles, ManySiblingsTakeTimeInProportionToTheirNumber) {
    // Times one read and then checks its result, so that a fast but wrong read cannot pass. Only
    // the read falls between the two clock readings.
    auto seconds = [&](int count, const std::string& text) {
        const auto start = std::chrono::steady_clock::now();
        Loaded l = load(text);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Exactly one problem is allowed: with thousands of references in the text, a single one
        // that did not resolve would add another.
        EXPECT_THAT(l.texts(), ::testing::ElementsAre(
                                   "Scenes/Test.json:" + std::to_string(count) + ": Shop/Slot[" +
                                   std::to_string(count - 1) +
                                   "]: Everything.count: wrong value type: expected an int, got \"x\""));
        // A read without roots has no Shop to look at; the check above has then already told what
        // went wrong.
        if (!l.roots.empty()) {
            SceneObject* shop = l.roots[0];
            // The last child refers to index 0, so this is a reference that leads backwards across
            // the whole list.
            EXPECT_EQ(shop->child(static_cast<size_t>(count) - 1)->getComponent<Everything>()->target.get(),
                      shop->child(0));
        }
        // Frees the objects before the next run, so that runs do not slow each other down by
        // filling memory. It comes after the time was taken and ends the life of the roots held in
        // l.
        world().clear();
        return took;
    };
    // The texts are built once, ahead of the timed reads.
    const std::string small = ManySiblings(20'000), large = ManySiblings(200'000);
    // The quickest of a few small runs, so that a busy machine skews the ratio less.
    double smallest = seconds(20'000, small);
    // Together with the run above, this makes three small ones.
    for (int i = 0; i < 2; ++i)
        smallest = std::min(smallest, seconds(20'000, small));
    const double ten = seconds(200'000, large);
    // Ten times the objects: about ten times the work (twenty with a cold cache); the hundredfold of
    // a quadratic read stands out.
    EXPECT_LT(ten, 50 * smallest) << "20,000 siblings " << smallest << " s, 200,000 siblings " << ten << " s";
}

// The five are the type Nope, the count "x", the key bogus, the position "here" and the target
// Missing. Two of them sit in one component, so a bad value must not end the reading of the
// component, the object or the file.
TEST_F(SceneFiles, EveryProblemIsListedNotJustTheFirst) {
    Loaded l = load(R"({"objects": [
        {"name": "A", "components": [{"component": "Nope"}, {"component": "Everything", "count": "x", "bogus": 1}]},
        {"name": "B", "position": "here", "components": [{"component": "Everything", "target": "Missing"}]}]})");
    EXPECT_EQ(l.problems.size(), 5u) << ProblemsText(l.problems);
}

// Reads ten objects in slices of three, the way a load spread over frames does. Three slices leave
// work to do, at 3, 6 and 9 objects, hence at least three noted values.
TEST_F(SceneFiles, ReadsInSlicesWithProgress) {
    std::string objects;
    for (int i = 0; i < 10; ++i)
        objects += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
    Scene& scene = world().createScene("Sliced");
    SceneReader reader("Scenes/Sliced.json", "{\"objects\": [" + objects + "]}", scene, false);
    std::vector<float> progress;
    // step() returns true once the reader is done, so only values of an unfinished read are noted.
    // They have to lie above 0 and below 1, and 1 is reached only after the loop.
    while (!reader.step(3))
        progress.push_back(reader.progress());
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(scene.roots().size(), 10u);
    ASSERT_GE(progress.size(), 3u);
    // Progress may stand still between two slices but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_LT(progress.back(), 1.0f);
    EXPECT_EQ(reader.progress(), 1.0f);
}

}  // namespace
