#pragma once

// Components and assets with one field of every kind the scene files know, and a fixture that
// writes content files into a fresh assets folder.

#include "platform/data/Resources.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/system/Files.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace data_test {

enum class Flavor { None, Melon = 2, Berry = 7 };
ORBIT_ENUM(Flavor, None, Melon = 2, Berry = 7)

struct Tuning {
    float speed = 1;
    int count = 3;
    std::vector<platform::ObjectRef> stops;
    static void declare(platform::RecordBuilder<Tuning>& r);
};

// Loaded from assets/<path>.json or written in place.
class Swatch : public platform::Asset {
    ORBIT_ASSET(Swatch)
public:
    static void declare(platform::RecordBuilder<Swatch>& r);
    platform::Color color{1, 1, 1, 1};
    float shine = 0.5f;
    std::string pattern = "flat";
    Tuning tuning;
};

// Loaded by name through its own loader: "Blip", "Pop".
class Clip : public platform::Asset {
    ORBIT_ASSET(Clip)
public:
    std::string sound;
    static int loads;  // how often the loader ran
};

class Everything : public platform::Component {
    ORBIT_COMPONENT(Everything, platform::Component)
public:
    static void declare(platform::TypeBuilder<Everything>& t);

    void Ping() { ++pings; }
    void SetCount(int n) { count = n; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(std::string s) { label = std::move(s); }
    void SetTarget(platform::ObjectRef o) { target = o; }
    void SetSwatch(std::shared_ptr<Swatch> s) { swatch = std::move(s); }

    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    Flavor flavor = Flavor::None;
    uint32_t mask = 0;
    platform::Vec2 v2{0};
    platform::Vec3 v3{0};
    platform::Vec4 v4{0};
    platform::Quat turn{1, 0, 0, 0};
    platform::Color tint{1, 1, 1, 1};
    platform::ObjectRef target;
    platform::Ref<Everything> peer;
    std::shared_ptr<Swatch> swatch;
    std::shared_ptr<Clip> clip;
    std::vector<int> numbers{1, 2};
    std::vector<platform::ObjectRef> targets;
    std::vector<platform::Ref<Everything>> peers;
    std::vector<Tuning> tunings;
    Tuning tuning;
    platform::CallbackList onDone;
    // Named like the keys of a component entry.
    int type = 0;
    bool enabledFlag = false;
    int pings = 0;
};

class SubEverything : public Everything {
    ORBIT_COMPONENT(SubEverything, Everything)
public:
    static void declare(platform::TypeBuilder<SubEverything>& t);
    int extra = 0;
};

// A fresh assets folder per test.
class DataFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void write(const std::string& resource, const std::string& text);  // "Scenes/A" -> Scenes/A.json
    std::string root;
};

}  // namespace data_test
