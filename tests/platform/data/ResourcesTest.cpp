/*
 * Covers how templates are loaded and copied, what the scene writer refuses to write, and what an
 * object dump shows. Loaded templates sit in a scene of their own, world().templates(), where
 * components receive no calls; only a copy placed in the world comes alive. The tests watch this
 * through Recorder's journal, a list shared by the whole process that has to be emptied before it
 * is read.
 */
#include "DataTestTypes.h"
#include "platform/data/ObjectDump.h"
#include "platform/data/SceneWriter.h"
#include "platform/scene/Scene.h"
#include "support/Recorder.h"

#include <gmock/gmock.h>

using namespace platform;
using data_test::Everything;
using ::testing::HasSubstr;
using testing_support::Recorder;

namespace {

using Templates = data_test::DataFixture;

// Follows one template from its file to the store, to a live copy, and through a cleared world.
TEST_F(Templates, LoadOnceIntoTheStoreWithoutMomentsAndCopyFromThere) {
    write("Levels/Melon",
          R"({"objects": [{"name": "Melon", "components": [{"component": "Recorder", "tag": "lvl"}],
                               "children": [{"name": "Tank"}]}]})");
    Recorder::journal().clear();
    SceneObject* level = Resources::instance().loadTemplate("Levels/Melon");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->scene(), &world().templates());
    EXPECT_EQ(Resources::instance().loadTemplate("Levels/Melon"), level) << "loaded once";
    EXPECT_EQ(Resources::instance().templatePathOf(*level), "Levels/Melon");
    EXPECT_EQ(level->getComponent<Recorder>()->tag, "lvl") << "readable without copying";
    // Two frames would be time enough for create, enable and start to appear in the journal if the
    // template were live.
    step(2);
    EXPECT_TRUE(Recorder::journal().empty()) << "templates never get moments";

    SceneObject* copy = world().copy(*level);
    EXPECT_TRUE(copy->isLive());
    EXPECT_EQ(copy->child(0)->name(), "Tank");
    // The match is exact, so it also says that start has not run: no frame has passed since the
    // copy was made.
    EXPECT_THAT(Recorder::journal(), ::testing::ElementsAre("lvl:create", "lvl:enable"));

    // The store is emptied along with the world. Neither level nor copy is used after this; the
    // checks below go through the pointer of the new load.
    world().clear();
    SceneObject* again = Resources::instance().loadTemplate("Levels/Melon");
    ASSERT_NE(again, nullptr) << "a cleared world loads the template anew";
    EXPECT_EQ(again->scene(), &world().templates());
}

// Every failure gives null, with the reason in the log for the missing and the broken template.
TEST_F(Templates, AMissingOrBrokenTemplateIsNone) {
    write("Levels/Broken", R"({"objects": [{"name": "B", "components": [{"component": "Nope"}]}]})");
    Log::Capture log;
    EXPECT_EQ(Resources::instance().loadTemplate("Levels/Nope"), nullptr);
    EXPECT_TRUE(log.contains("no template Levels/Nope"));
    EXPECT_EQ(Resources::instance().loadTemplate("Levels/Broken"), nullptr);
    EXPECT_TRUE(log.contains("Levels/Broken.json:1: B: unknown component type Nope"));
    EXPECT_TRUE(world().templates().roots().empty()) << "nothing of a broken template stays";
    // An empty name, an absolute path, a way out of the folder, an empty path part and a backslash
    // are all turned down as resource names.
    for (const char* bad : {"", "/etc/passwd", "../outside", "Levels//Melon", "Levels\\Melon"})
        EXPECT_EQ(Resources::instance().loadTemplate(bad), nullptr) << bad;
}

// Writing goes on past what cannot be written: both problems are listed and the text still holds
// the rest.
TEST_F(Templates, TheWriterNamesWhatItCannotWrite) {
    SceneObject* outside = make("Outside");
    SceneObject* root = make("Root");
    auto* e = root->addComponent<Everything>();
    e->target = outside;
    e->swatch = std::make_shared<data_test::Swatch>();  // made in code: written in place
    e->clip = std::make_shared<data_test::Clip>();      // made in code, no path: cannot be written
    Problems problems;
    // Only root is handed over, which is what makes the reference to outside a problem.
    const std::string text = SceneWriter::writeText({root}, &problems);
    // Has to be an assertion, as the two entries are read by index. They come in the order the
    // fields are declared: target before clip.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0].text(),
                HasSubstr("Root: Everything.target: refers to Outside, outside the written objects"));
    EXPECT_THAT(problems[1].text(),
                HasSubstr("Root: Everything.clip: a Clip made in code cannot be written"));
    // The swatch has only default values and defaults are left out, so nothing remains between the
    // braces.
    EXPECT_THAT(text, HasSubstr("\"swatch\": {}"));
}

// The dump is for looking at objects, so it keeps what the scene writer drops: default values and
// references to destroyed objects.
TEST_F(Templates, TheObjectDumpShowsEveryFieldAndGoneReferences) {
    SceneObject* root = make("Root");
    SceneObject* child = make("Child", root);
    SceneObject* doomed = make("Doomed");
    auto* e = root->addComponent<Everything>();
    e->target = child;
    e->targets = {doomed};
    // The list keeps its entry after the object is destroyed, and the dump shows it as "(gone)"
    // and does not skip it.
    world().destroy(doomed);
    step();
    nlohmann::ordered_json dump = ObjectDump::dump(*root);
    EXPECT_EQ(dump["path"], "Root");
    EXPECT_EQ(dump["children"][0]["path"], "Root/Child");
    const auto& fields = dump["components"][0]["fields"];
    EXPECT_EQ(fields["count"], 0) << "defaults are shown";
    EXPECT_EQ(fields["speed"], 1.0);
    EXPECT_EQ(fields["numbers"], nlohmann::ordered_json::array({1, 2}));
    EXPECT_EQ(fields["target"], "Root/Child");
    EXPECT_EQ(fields["targets"][0], "(gone)");
    EXPECT_EQ(fields["tuning"]["count"], 3);
    EXPECT_THAT(ObjectDump::text(*root), HasSubstr("\"label\": \"\""));
}

}  // namespace
