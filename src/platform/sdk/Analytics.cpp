/*
 * Turns progression events into JSON lines appended to a local file, and offers a wrapper that
 * logs each call before passing it to an optional inner service. Every event works out its path,
 * builds its line, then opens, writes and closes the file, so no handle is held between events.
 * Failures stay inside the service, and only the first is logged.
 */
#include "platform/sdk/Analytics.h"

#include "platform/log/Log.h"
#include "platform/system/DateTime.h"
#include "platform/system/Files.h"
#include "platform/time/Clock.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace platform {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Undefined";
}

LocalAnalytics::LocalAnalytics(std::string folder) : folder_(std::move(folder)) {}

// Resolved on every call, so with an empty folder_ a later change of the data folder takes effect
// at the next event.
std::string LocalAnalytics::folder() const {
    return folder_.empty() ? Files::dataDir() : folder_;
}

std::string LocalAnalytics::file() const {
    return Files::join(folder(), kFileName);
}

// An indent of -1 keeps the object on one line, and line breaks inside a name are escaped, so one
// event is exactly one line. Keys come out sorted: gameTime, name, status, time.
std::string LocalAnalytics::eventLine(ProgressionStatus status, std::string_view name) {
    nlohmann::json event = {{"time", DateTime::now().iso()},
                            {"gameTime", Clock::instance().time()},
                            {"status", ProgressionStatusName(status)},
                            {"name", std::string(name)}};
    // Names come from the game's own texts; a broken byte is replaced rather than failing the line.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void LocalAnalytics::progression(ProgressionStatus status, std::string_view name) {
    const std::string path = file();
    const std::string line = eventLine(status, name);
    std::string why;
    bool written = false;
    if (Files::createDirectory(folder(), &why)) {
        // One write of a whole line in append mode: a reader never sees half an event.
        if (std::FILE* out = std::fopen(path.c_str(), "ab")) {
            written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
            if (!written) why = std::strerror(errno);
            // Buffered bytes may reach the disk only at fclose, so a failure here counts as a lost
            // event. An earlier fwrite error keeps its own reason.
            if (std::fclose(out) != 0 && written) {
                written = false;
                why = std::strerror(errno);
            }
        } else {
            why = std::strerror(errno);
        }
    }
    // The flag is never reset, so later failures stay silent, yet each new event still tries to
    // write.
    if (written || failureLogged_) return;
    failureLogged_ = true;
    Log::warning("analytics: cannot write " + path + " (" + why + "); events are dropped");
}

void LoggingAnalytics::initialize() {
    Log::info("analytics: initialize");
    if (inner_) inner_->initialize();
}

void LoggingAnalytics::progression(ProgressionStatus status, std::string_view name) {
    Log::info(std::string("analytics: progression ") + ProgressionStatusName(status) + " " +
              std::string(name));
    // Without an inner service the call is only logged.
    if (inner_) inner_->progression(status, name);
}

}  // namespace platform
