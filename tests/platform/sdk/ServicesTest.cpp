// The start-up choice of outside services.

#include "support/EngineFixture.h"

#include "platform/app/Module.h"
#include "platform/app/SdlEvents.h"
#include "platform/input/Haptics.h"
#include "platform/sdk/Services.h"
#include "platform/system/Platform.h"

#include <SDL.h>
#include <gmock/gmock.h>

using namespace platform;

namespace {

class ServicesTest : public testing_support::EngineFixture {};

// Casting the address of each installed service gives null when its type doesn't match, so a
// single service of the wrong kind makes the whole answer false. With no parameters, every
// instantiation fits the same plain function pointer in the case table.
template <class Analytics, class Social, class Ads, class HapticsKind, class Opener>
bool InUse() {
    return dynamic_cast<Analytics*>(&Services::analytics()) && dynamic_cast<Social*>(&Services::social()) &&
           dynamic_cast<Ads*>(&Services::ads()) && dynamic_cast<HapticsKind*>(&Haptics::device()) &&
           dynamic_cast<Opener*>(&Platform::urlOpener());
}

TEST_F(ServicesTest, EachChoicePutsInItsVersionOfEveryService) {
    struct Case {
        const char* name;
        ServiceMode mode;
        bool (*expected)();
    };
    const Case cases[] = {
        {"local", ServiceMode::Local,
         &InUse<LocalAnalytics, LocalSocial, LocalAdNetwork, DeviceHaptics, SystemUrlOpener>},
        {"logging", ServiceMode::Logging,
         &InUse<LoggingAnalytics, LoggingSocial, LoggingAdNetwork, LoggingHaptics, LoggingUrlOpener>},
        {"fake", ServiceMode::Fake,
         &InUse<FakeAnalytics, FakeSocial, FakeAdNetwork, FakeHaptics, FakeUrlOpener>},
    };
    // The modes are installed one after another with no reset between them, so a service left over
    // from the previous mode would fail the check.
    for (const Case& c : cases) {
        ASSERT_EQ(ServiceModeNamed(c.name), c.mode);
        Services::install(c.mode);
        EXPECT_TRUE(c.expected()) << c.name;
    }
    // An unknown name gives no mode at all instead of falling back to a default.
    EXPECT_EQ(ServiceModeNamed("real"), std::nullopt);
}

TEST_F(ServicesTest, TheLoggingVersionsTraceWhatTheGameAsks) {
    Services::install(ServiceMode::Logging);
    Log::Capture log;
    Haptics::initialize();
    Haptics::pop();
    EXPECT_TRUE(Platform::openUrl("https://example.com/rate"));
    EXPECT_TRUE(log.contains("haptics: pop"));
    EXPECT_TRUE(log.contains("url opener: https://example.com/rate opened"));
}

TEST_F(ServicesTest, ATestsOwnServiceIsTheOneInUse) {
    // Ownership passes to Services, and the returned pointer keeps the concrete type, so a test
    // can go on inspecting its own fake.
    auto* fake = Services::use(std::make_unique<FakeSocial>());
    EXPECT_EQ(&Services::social(), fake);
    Services::setSocial(nullptr);
    EXPECT_NE(dynamic_cast<LocalSocial*>(&Services::social()), nullptr) << "none puts the local one back";
}

TEST_F(ServicesTest, TheServicesModuleTellsTheSocialSdkWhenTheWindowGainsOrLosesTheFocus) {
    std::unique_ptr<Module> module;
    // Creates a module from each registered factory and keeps the one named "services"; the others
    // are destroyed at the end of their turn.
    for (auto& factory : ModuleRegistry::instance().factories())
        if (auto m = factory(); std::string(m->name()) == "services") module = std::move(m);
    ASSERT_NE(module, nullptr);
    std::string error;
    // Choosing the fake services here is what makes the cast to FakeSocial succeed once the module
    // has started.
    auto options = CommandLine::parse({"--services", "fake"}, error);
    ASSERT_TRUE(options) << error;
    AppContext context{*options, true, false, {}, {}};
    ASSERT_TRUE(module->start(context, error)) << error;
    std::vector<bool> seen;
    // This lookup must come after start, because starting the module is what installs the chosen
    // services.
    auto* social = dynamic_cast<FakeSocial*>(&Services::social());
    ASSERT_NE(social, nullptr);
    social->initialize({}, [&](bool shown) { seen.push_back(shown); });
    // The resize between the two focus changes checks the filter: three window events go in, but
    // only two visibility reports, false and then true, may come out.
    for (Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        SdlEvents::dispatch(event);
    }
    module->stop();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
