/*
 * Makes the order of engine callbacks visible to a test. Each lifecycle override, and Ping,
 * appends one string to a single static journal, so the entries of several recorders stay in the
 * order of the calls. The two setters change a field without leaving an entry.
 */
#pragma once

// A component that writes every moment it meets into a shared journal, tagged with its name.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace testing_support {

class Recorder : public platform::Component {
    ORBIT_COMPONENT(Recorder, platform::Component)
public:
    static void declare(platform::TypeBuilder<Recorder>& t);
    static std::vector<std::string>& journal();

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void fixedTick(float) override { note("fixed"); }
    void tick() override { note("tick"); }
    void lateTick() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Ping() { note("ping"); }
    void SetNumber(int n) { number = n; }
    void SetPeer(Recorder* Which) { peer = Which; }

    std::string tag;
    int number = 0;
    float speed = 1;
    platform::ObjectRef target;
    platform::Ref<Recorder> peer;
    std::vector<platform::Ref<Recorder>> peers;
    platform::CallbackList onDone;

private:
    // With the tag "a", a tick is written as "a:tick". The tag is read at the moment of the call,
    // so whatever happens before it is set is written with nothing in front of the colon.
    void note(const char* what) { journal().push_back(tag + ":" + what); }
};

// A second type, for lookups by type.
class Marker : public platform::Component {
    ORBIT_COMPONENT(Marker, platform::Component)
public:
    int id = 0;
    static void declare(platform::TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};

}  // namespace testing_support
