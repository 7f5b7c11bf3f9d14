#pragma once

// Writes declared fields as JSON, the inverse of ValueReader. How references are named depends on
// the writer: a scene file names paths inside the file, the inspector absolute paths.

#include "platform/data/Problem.h"
#include "platform/math/Math.h"
#include "platform/reflect/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform {

class Component;
class SceneObject;
struct CallbackEntry;

bool ValuesEqual(const ValueType& type, const void* a, const void* b);

class ValueWriter {
public:
    virtual ~ValueWriter() = default;

    // `defaults` (may be null) holds the default of the value: records write only the fields that
    // differ from it. With everyField set, every field is written.
    nlohmann::ordered_json value(const ValueType& type, const void* value, void* defaults);
    // The fields of a component, as members of `out`.
    void componentFields(const Component& component, nlohmann::ordered_json& out);

    bool everyField = false;
    Problems* problems = nullptr;

protected:
    virtual nlohmann::ordered_json objectRef(const SceneObject* target) = 0;
    // A component reference, knowing the type the field declares.
    virtual nlohmann::ordered_json componentRef(const Component* target, const TypeInfo& declared) = 0;
    nlohmann::ordered_json asset(const AssetType& type, const std::shared_ptr<Asset>& asset);
    nlohmann::ordered_json record(const RecordInfo& info, const void* value, void* defaults);
    nlohmann::ordered_json callArgument(const CallbackEntry& entry);
    void problem(std::string message);

    std::string object_;  // where the writer is, for problems
    std::string field_;
};

// Euler angles in degrees for files: rounded to 1e-4 and within [0, 360).
nlohmann::ordered_json EulerJson(Quat rotation);
nlohmann::ordered_json ColorJson(const Color& color);

}  // namespace platform
