/*
 * Runs the whole application headless, in this process, against small content files and checks
 * exit codes, printed text and saved preferences. The fixture prepares an assets folder and a
 * separate data folder; run() hands the first to App through an environment variable and the
 * second as an option. The data folder lives as long as the test, so several runs within one test
 * share one prefs.db. The tests on carried-over and untouched progress depend on that.
 */
#include "DataTestTypes.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace platform;
using ::testing::HasSubstr;

namespace {

// Counts its starts in the preference store.
class StartCounter : public Component {
    ORBIT_COMPONENT(StartCounter, Component)
public:
    // Reads before it writes, so each start adds one to what earlier runs saved. On a new store
    // the key is missing and has to read as 0, since the first run is expected to leave 1.
    void onStart() override { Prefs::setInt("Starts", Prefs::getInt("Starts") + 1); }
};
ORBIT_REGISTER(StartCounter)

class AppRun : public data_test::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // For a root /tmp/x this names /tmp/x-data, beside the assets and not inside them.
        // Removing the root therefore does not remove it, and TearDown has to do so itself.
        data = Files::join(root, "../" + std::filesystem::path(root).filename().string() + "-data");
        // A prefs.db left in a folder of the same name would be read by the first run and shift
        // the counts.
        std::filesystem::remove_all(data);
        // Needs root, so it has to follow DataFixture::SetUp, which fills it.
        setenv("ORBITCAFE_ASSETS", root.c_str(), 1);
        write("Scenes", R"({"scenes": ["Scenes/Start", "Scenes/Other"]})");
        write("Scenes/Start",
              R"({"objects": [{"name": "Counter", "components": [{"component": "StartCounter"}]}]})");
        write("Scenes/Other", R"({"objects": [{"name": "Elsewhere"}]})");
        write("Templates/Cup",
              R"({"objects": [{"name": "Cup", "components": [{"component": "Everything"}]}]})");
        write("Swatches/Red", R"({"color": "#FF0000"})");
    }
    void TearDown() override {
        // The environment belongs to the process; left set, it would point later tests at a folder
        // that is gone.
        unsetenv("ORBITCAFE_ASSETS");
        std::filesystem::remove_all(data);
        DataFixture::TearDown();
    }
    // The exit code and what the run printed.
    int run(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
        // The fixed options go in front and the caller's follow. args is a copy, so the caller's
        // list stays as it was.
        args.insert(args.begin(), {"--headless", "--data-dir", data});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = App().run(args);
        // Both captures are fetched even when the caller wants neither: gtest allows one capture
        // per stream at a time, and the next run starts new ones.
        std::string o = ::testing::internal::GetCapturedStdout();
        std::string e = ::testing::internal::GetCapturedStderr();
        if (out) *out = o;
        if (err) *err = e;
        return code;
    }
    // Runs the application with a report file in the data folder and returns the parsed JSON. A
    // run that fails is recorded without stopping here, and parsing a file that was not written
    // then throws.
    nlohmann::json report(std::vector<std::string> args) {
        const std::string file = Files::join(data, "report.json");
        args.insert(args.end(), {"--report", file});
        EXPECT_EQ(run(args), 0);
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    std::string data;
};

// Validates good content first, then breaks the template and lets a scene use it. One mistake has
// to show up twice: in the template file itself and at the place in the scene that instantiates
// it.
TEST_F(AppRun, ValidateListsEveryProblemAndFailsOnAny) {
    std::string out;
    EXPECT_EQ(run({"--validate"}, &out), 0) << out;
    // The build list and three scene files; the swatch is checked where a scene uses it.
    EXPECT_THAT(out, HasSubstr("checked 4 files"));
    // The colon and space in front matter: a bare "0 problems" would also be found in "10
    // problems".
    EXPECT_THAT(out, HasSubstr(": 0 problems"));

    write("Templates/Cup",
          "{\"objects\": [{\"name\": \"Cup\",\n \"components\": [{\"component\": \"Everything\",\n"
          " \"swatch\": \"Swatches/Blue\"}]}]}");
    write("Scenes/Other",
          "{\"objects\": [{\"name\": \"Elsewhere\", \"children\": [\n"
          "  {\"template\": \"Templates/Cup\", \"name\": \"Mug\"}]}]}");
    EXPECT_EQ(run({"--validate"}, &out), 1);
    EXPECT_THAT(out, HasSubstr("Templates/Cup.json:3: Cup: Everything.swatch: cannot load Swatch "
                               "\"Swatches/Blue\": no file Swatches/Blue.json in the assets\n"));
    EXPECT_THAT(out, HasSubstr("Scenes/Other.json:2: Elsewhere/Mug: template Templates/Cup has errors\n"));
    EXPECT_THAT(out, HasSubstr(": 2 problems"));
    EXPECT_FALSE(Files::exists(Files::join(data, "prefs.db"))) << "validating touches no saved progress";
}

// Holds the validator against real starts: each bad entry must be named by --validate, and
// starting that scene must fail with the same words.
TEST_F(AppRun, ValidateChecksTheBuildListsScenesAsTheStartReadsThem) {
    write("Scenes",
          "{\"scenes\": [\n \"Scenes/Start\",\n \"Scenes/Folder\",\n \"Scenes/Gone\",\n"
          " \"Scenes/Pipe\",\n \"Swatches/Red\"]}");
    // A folder whose name ends in .json; a check that the path merely exists would accept it.
    std::filesystem::create_directories(Files::join(root, "Scenes/Folder.json"));
    // Nothing ever writes to this pipe, so a plain open for reading would wait forever. The file's
    // kind has to be looked at first.
    ASSERT_EQ(::mkfifo(Files::join(root, "Scenes/Pipe.json").c_str(), 0600), 0);
    struct Case {
        const char* scene;
        std::string problem;
    };
    const Case cases[] = {
        {"Folder", "Scenes.json:3: scenes: Scenes/Folder.json is a folder, not a scene file"},
        {"Gone", "Scenes.json:4: scenes: no file Scenes/Gone.json in the assets"},
        {"Pipe", "Scenes.json:5: scenes: Scenes/Pipe.json is not a regular file"},
        {"Red", "Swatches/Red.json:1: a scene file holds an object with \"objects\": [...]"},
    };
    std::string out;
    EXPECT_EQ(run({"--validate"}, &out), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_THAT(out, HasSubstr(c.problem + "\n"));
        std::string err;
        EXPECT_NE(run({"--scene", c.scene, "--seconds", "0.1"}, nullptr, &err), 0)
            << "validate passes no start that fails";
        EXPECT_THAT(err, HasSubstr(c.problem));
    }
    EXPECT_THAT(out, HasSubstr(": 5 problems")) << "and the material read as a scene has an unknown key";
}

// Three runs over one data folder: two of the first scene bring the count to 1 and then 2, and the
// third opens a scene without the counter.
TEST_F(AppRun, StartsTheFirstSceneOrTheOneAskedForAndReportsThePrefs) {
    nlohmann::json first = report({"--seconds", "0.1"});
    EXPECT_EQ(first["prefs"]["Starts"], (nlohmann::json{{"type", "int"}, {"value", 1}}));
    EXPECT_EQ(first["components"]["StartCounter"], 1);

    nlohmann::json second = report({"--seconds", "0.1"});
    EXPECT_EQ(second["prefs"]["Starts"]["value"], 2) << "saved progress carries over to the next run";

    // Scenes/Other has no StartCounter, so the 2 in this report can only come from the store.
    nlohmann::json other = report({"--seconds", "0.1", "--scene", "Other"});
    EXPECT_EQ(other["prefs"]["Starts"]["value"], 2);
    EXPECT_FALSE(other["components"].contains("StartCounter"));
}

// One good run saves a count, then a broken scene and an unknown scene name must both end with
// exit code 1.
TEST_F(AppRun, ASceneWithErrorsNeverStartsAndLeavesSavedProgressAlone) {
    ASSERT_EQ(run({"--seconds", "0.1"}), 0);
    const std::string store = Files::join(data, "prefs.db");
    // An unreadable store becomes an empty string, which the next assertion refuses. Without it,
    // two failed reads would compare as equal further down.
    const std::string before = Files::readText(store).value_or("");
    ASSERT_FALSE(before.empty());

    write("Scenes/Start",
          "{\"objects\": [{\"name\": \"Counter\",\n \"components\": [{\"component\": \"StartCountr\"}]}]}");
    std::string err;
    EXPECT_EQ(run({"--seconds", "0.1"}, nullptr, &err), 1);
    EXPECT_THAT(err,
                HasSubstr("cannot open scene Scenes/Start:\nScenes/Start.json:2: Counter: unknown component "
                          "type StartCountr"));
    EXPECT_EQ(Files::readText(store).value_or(""), before);
    // The bytes were compared above; opening the store again shows that they still read as one
    // start.
    PrefStore check;
    ASSERT_TRUE(check.open(store));
    EXPECT_EQ(check.getInt("Starts"), 1);

    EXPECT_EQ(run({"--scene", "Nowhere"}, nullptr, &err), 1);
    EXPECT_THAT(err, HasSubstr("no scene Nowhere (scenes: Start, Other)"));
}

// A bad value for a device option must end the run with exit code 1 and a message that names the
// option.
TEST_F(AppRun, DeviceOptionsReachTheSystemQueries) {
    std::string err;
    EXPECT_EQ(run({"--seconds", "0.1", "--platform", "phone"}, nullptr, &err), 1);
    EXPECT_THAT(err, HasSubstr("--platform takes iphone or other"));
    EXPECT_EQ(run({"--seconds", "0.1", "--now", "yesterday"}, nullptr, &err), 1);
    EXPECT_THAT(err, HasSubstr("--now takes a time like"));
    EXPECT_EQ(run({"--seconds", "0.1", "--culture", "xx-XX"}, nullptr, &err), 1);
    EXPECT_THAT(err, HasSubstr("--culture: no culture xx-XX"));
}

}  // namespace
