#pragma once

// The analytics service: progression events (a status and a name). The local service writes each
// event as one JSON line to analytics.jsonl in the data folder; nothing leaves the machine. A folder
// that cannot be written drops the event and says so once: the game never learns of it.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void initialize() = 0;
    virtual void progression(ProgressionStatus status, std::string_view name) = 0;
};

class LocalAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // An empty folder means the data folder at the time of each event.
    explicit LocalAnalytics(std::string folder = {});
    void initialize() override {}
    void progression(ProgressionStatus status, std::string_view name) override;

    std::string folder() const;
    std::string file() const;
    // One JSON object: {"time": ISO local time, "gameTime": seconds, "status": name, "name": text}.
    static std::string eventLine(ProgressionStatus status, std::string_view name);

private:
    std::string folder_;
    bool failureLogged_ = false;
};

// Traces each call to the debug log, then hands it on.
class LoggingAnalytics : public AnalyticsService {
public:
    explicit LoggingAnalytics(std::unique_ptr<AnalyticsService> inner) : inner_(std::move(inner)) {}
    void initialize() override;
    void progression(ProgressionStatus status, std::string_view name) override;

private:
    std::unique_ptr<AnalyticsService> inner_;
};

class FakeAnalytics : public AnalyticsService {
public:
    struct Event {
        ProgressionStatus status;
        std::string name;
        bool operator==(const Event&) const = default;
    };
    void initialize() override { ++initializeCount; }
    void progression(ProgressionStatus status, std::string_view name) override {
        events.push_back({status, std::string(name)});
    }

    int initializeCount = 0;
    std::vector<Event> events;
};

}  // namespace platform
