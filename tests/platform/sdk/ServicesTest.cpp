// The start-up choice of outside services.

#include "support/EngineFixture.h"

#include "platform/input/Haptics.h"
#include "platform/sdk/Services.h"
#include "platform/system/Platform.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

class ServicesTest : public testing_support::EngineFixture {};

TEST_F(ServicesTest, EachChoicePutsInItsVersionOfEveryService) {
    struct Case {
        const char* name;
        ServiceMode mode;
        bool (*expected)();
    };
    const Case cases[] = {
        {"local", ServiceMode::Local,
         [] {
             return dynamic_cast<LocalAnalytics*>(&Services::analytics()) &&
                    dynamic_cast<LocalSocial*>(&Services::social()) &&
                    dynamic_cast<LocalAdNetwork*>(&Services::ads()) &&
                    dynamic_cast<DeviceHaptics*>(&Haptics::device()) &&
                    dynamic_cast<SystemUrlOpener*>(&Platform::urlOpener());
         }},
        {"logging", ServiceMode::Logging,
         [] {
             return dynamic_cast<LoggingAnalytics*>(&Services::analytics()) &&
                    dynamic_cast<LoggingSocial*>(&Services::social()) &&
                    dynamic_cast<LoggingAdNetwork*>(&Services::ads()) &&
                    dynamic_cast<LoggingHaptics*>(&Haptics::device()) &&
                    dynamic_cast<LoggingUrlOpener*>(&Platform::urlOpener());
         }},
        {"fake", ServiceMode::Fake,
         [] {
             return dynamic_cast<FakeAnalytics*>(&Services::analytics()) &&
                    dynamic_cast<FakeSocial*>(&Services::social()) &&
                    dynamic_cast<FakeAdNetwork*>(&Services::ads()) &&
                    dynamic_cast<FakeHaptics*>(&Haptics::device()) &&
                    dynamic_cast<FakeUrlOpener*>(&Platform::urlOpener());
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ServiceModeNamed(c.name), c.mode);
        Services::install(c.mode);
        EXPECT_TRUE(c.expected()) << c.name;
    }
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
    auto* fake = Services::use(std::make_unique<FakeSocial>());
    EXPECT_EQ(&Services::social(), fake);
    Services::setSocial(nullptr);
    EXPECT_NE(dynamic_cast<LocalSocial*>(&Services::social()), nullptr) << "none puts the local one back";
}

}  // namespace
