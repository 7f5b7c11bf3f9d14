#pragma once

// An ordered list of calls wired in scene data: target object, component type, operation, and an
// optional constant argument. Targets that are gone are skipped.

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct CallbackArg {
    ArgKind kind = ArgKind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    ObjectRef objectValue;
    std::shared_ptr<Asset> assetValue;

    static CallbackArg none() { return {}; }
    static CallbackArg of(bool v);
    static CallbackArg of(int v);
    static CallbackArg of(float v);
    static CallbackArg of(std::string v);
    static CallbackArg of(ObjectRef v);
    static CallbackArg of(std::shared_ptr<Asset> v);
};

struct CallbackEntry {
    ObjectRef target;
    std::string component;  // type name; empty for operations of the object itself ("SetActive")
    std::string operation;
    CallbackArg arg;
};

class CallbackList {
public:
    std::vector<CallbackEntry> entries;

    // Runs every entry in order, whatever the target's active state; entries whose target is gone,
    // or whose operation cannot take the argument, are skipped.
    void invoke() const;
    bool empty() const { return entries.empty() && listeners_.empty(); }

    void add(ObjectRef target, std::string component, std::string operation, CallbackArg arg = {});
    // Code-side listeners: not written to scene files and not copied with templates.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clearListeners() { listeners_.clear(); }

    // Why an entry cannot run, or empty when it can; for the loader's checks.
    static std::string check(const CallbackEntry& entry);

private:
    std::vector<std::function<void()>> listeners_;
};

// Operations every object offers to callback lists, beside its components' operations.
bool InvokeObjectOperation(SceneObject& target, const std::string& operation, const CallbackArg& arg);
bool IsObjectOperation(const std::string& operation, ArgKind arg);

}  // namespace platform
