/*
 * Makes the test types known to the platform by the names content files use, and gives each test a
 * temporary assets folder. The declare functions tie a written key to a member, so a member
 * without a line here has no key. Clip has no declare and gets a hand-written loader instead,
 * which accepts two names. DataFixture creates the folder, points Resources at it, fills it
 * through write() and removes it at the end.
 */
#include "DataTestTypes.h"

#include "platform/data/RecordAsset.h"

namespace data_test {

using namespace platform;

void Tuning::declare(RecordBuilder<Tuning>& r) {
    r.field("speed", &Tuning::speed);
    r.field("count", &Tuning::count);
    r.field("stops", &Tuning::stops);
}

ORBIT_REGISTER_ASSET(Swatch)
ORBIT_RECORD_ASSET(Swatch)
void Swatch::declare(RecordBuilder<Swatch>& r) {
    r.field("color", &Swatch::color);
    r.field("shine", &Swatch::shine);
    r.field("pattern", &Swatch::pattern);
    r.field("tuning", &Swatch::tuning);
}

// Runs on across all tests of the process; a test that measures loads sets it to 0 first.
int Clip::loads = 0;
ORBIT_REGISTER_ASSET(Clip)
[[maybe_unused]] static const bool g_clipLoader = [] {
    // Runs while statics are initialised and uses the found type without a check, so Clip's
    // registration has to stay above it: statics of one file are initialised from top to bottom.
    TypeRegistry::instance().findAssetType("Clip")->load = [](std::string_view text,
                                                              std::string& error) -> std::shared_ptr<Asset> {
        // Counted before the name is checked, so refused names count as well.
        ++Clip::loads;
        if (text != "Blip" && text != "Pop") {
            // The null result marks the failure and this text ends up in the scene's problem, as
            // in: cannot load Clip "Boom": no clip called Boom.
            error = "no clip called " + std::string(text);
            return nullptr;
        }
        auto clip = std::make_shared<Clip>();
        clip->sound = std::string(text);
        return clip;
    };
    // The value has no use of its own; a static needs one so that the lambda runs at start-up.
    return true;
}();

ORBIT_REGISTER(Everything)
void Everything::declare(TypeBuilder<Everything>& t) {
    t.field("flag", &Everything::flag);
    t.field("count", &Everything::count);
    t.field("speed", &Everything::speed);
    t.field("label", &Everything::label);
    t.field("flavor", &Everything::flavor);
    t.field("mask", &Everything::mask);
    t.field("v2", &Everything::v2);
    t.field("v3", &Everything::v3);
    t.field("v4", &Everything::v4);
    t.field("turn", &Everything::turn);
    t.field("tint", &Everything::tint);
    t.field("target", &Everything::target);
    t.field("peer", &Everything::peer);
    t.field("swatch", &Everything::swatch);
    t.field("clip", &Everything::clip);
    t.field("numbers", &Everything::numbers);
    t.field("targets", &Everything::targets);
    t.field("peers", &Everything::peers);
    t.field("tunings", &Everything::tunings);
    t.field("tuning", &Everything::tuning);
    t.field("onDone", &Everything::onDone);
    t.field("type", &Everything::type);
    // The key differs from the member's name on purpose for the tests: a component entry has its
    // own "enabled", so files give this field under "fields".
    t.field("enabled", &Everything::enabledFlag);
    // The parameter type decides how a written argument is read: a plain 2 given to SetSpeed
    // becomes the float 2. The counter behind Ping is not a declared field.
    t.op("Ping", &Everything::Ping);
    t.op("SetCount", &Everything::SetCount);
    t.op("SetSpeed", &Everything::SetSpeed);
    t.op("SetLabel", &Everything::SetLabel);
    t.op("SetTarget", &Everything::SetTarget);
    t.op("SetSwatch", &Everything::SetSwatch);
}

ORBIT_REGISTER(SubEverything)
void SubEverything::declare(TypeBuilder<SubEverything>& t) {
    // Only the added field is listed; keys of the base, such as "flavor", are accepted for this
    // type too.
    t.field("extra", &SubEverything::extra);
}

void DataFixture::SetUp() {
    EngineFixture::SetUp();
    // Process id and test name keep test programs that run side by side out of each other's
    // folders.
    root = (std::filesystem::temp_directory_path() /
            ("orbit-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Resources::instance().setRoot(root);
}

void DataFixture::TearDown() {
    std::filesystem::remove_all(root);
    EngineFixture::TearDown();
}

void DataFixture::write(const std::string& resource, const std::string& text) {
    const std::string file = Files::join(root, resource + ".json");
    // A resource name may hold folders: "Scenes/A" needs Scenes under the root before the file can
    // be written.
    Files::createDirectory(std::filesystem::path(file).parent_path().string());
    // A failed assertion leaves only this helper; the calling test goes on and is marked as
    // failed.
    ASSERT_TRUE(Files::writeText(file, text)) << file;
}

}  // namespace data_test
