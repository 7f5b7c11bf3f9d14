/*
 * Registers the two test components and binds the recorder's fields and operations to names for
 * reflection.
 */
#include "support/Recorder.h"

namespace testing_support {

ORBIT_REGISTER(Recorder)
ORBIT_REGISTER(Marker)

std::vector<std::string>& Recorder::journal() {
    // One list for all recorders, built on first use and kept between tests, so old entries remain
    // until a test clears them.
    static std::vector<std::string> entries;
    return entries;
}

void Recorder::declare(platform::TypeBuilder<Recorder>& t) {
    t.field("tag", &Recorder::tag);
    t.field("number", &Recorder::number);
    t.field("speed", &Recorder::speed);
    t.field("target", &Recorder::target);
    t.field("peer", &Recorder::peer);
    t.field("peers", &Recorder::peers);
    t.field("onDone", &Recorder::onDone);
    t.op("Ping", &Recorder::Ping);
    t.op("SetNumber", &Recorder::SetNumber);
    t.op("SetPeer", &Recorder::SetPeer);
}

}  // namespace testing_support
