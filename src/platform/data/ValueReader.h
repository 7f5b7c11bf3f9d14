#pragma once

// Reads the JSON of one declared field into its place, whatever its kind. References to objects
// cannot be resolved before the whole file is built, so they are queued for the scene reader.

#include "platform/data/Problem.h"
#include "platform/reflect/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JsonLines;

// Where a value sits, for messages.
struct ReadSite {
    std::string object;   // object path in the file
    std::string field;    // "Timer.Items[2].Target"
    std::string pointer;  // JSON pointer of the value

    ReadSite member(std::string_view name) const;
    ReadSite element(size_t index) const;
};

struct PendingReference {
    enum class Kind { Object, Component, CallbackTarget };
    Kind kind = Kind::Object;
    const ValueType* type = nullptr;  // Object and Component: the field's type
    void* address = nullptr;          // the field, or the CallbackEntry whose target it is
    const nlohmann::json* node = nullptr;
    ReadSite site;
};

class ValueReader {
public:
    // `text` must outlive the reader: lines are looked up in it when a problem is found.
    ValueReader(std::string file, std::string_view text, Problems& problems);
    ~ValueReader();

    // Without a queue, a reference is a problem (assets cannot point at objects).
    void setReferenceQueue(std::vector<PendingReference>* queue) { queue_ = queue; }

    void read(const ValueType& type, const nlohmann::json& node, void* address, const ReadSite& site);
    // The members of a JSON object into the fields of a record; unknown members are problems.
    void readRecord(const RecordInfo& record, const nlohmann::json& node, void* address, const ReadSite& site,
                    std::string_view ownerName);
    std::shared_ptr<Asset> readAsset(const AssetType& type, const nlohmann::json& node, const ReadSite& site);

    void problem(const ReadSite& site, std::string message);
    void problemAt(std::string_view pointer, std::string object, std::string message);
    const std::string& file() const { return file_; }
    Problems& problems() { return problems_; }
    int lineOf(std::string_view pointer);

private:
    void readCallbacks(const nlohmann::json& node, void* address, const ReadSite& site);
    void queue(PendingReference::Kind kind, const ValueType* type, void* address, const nlohmann::json& node,
               const ReadSite& site);

    std::string file_;
    std::string_view text_;
    Problems& problems_;
    std::unique_ptr<JsonLines> lines_;
    std::vector<PendingReference>* queue_ = nullptr;
};

// A number that fits a float: one beyond its range would turn into infinity.
bool ReadFloat(const nlohmann::json& node, float& out);
// Why a value meant to hold floats cannot, when it is a number (or a list with one) beyond their
// range; empty otherwise.
std::string FloatOverflow(const nlohmann::json& node);

// Floats are written with the fewest digits that read back to the same float.
double ShortestDouble(float value);

}  // namespace platform
