#pragma once

// One declaration of every component's fields and named operations. The template copy, the scene
// loader, the scene writer and the inspector all walk these descriptions.

#include "platform/scene/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Asset;
class Component;
struct CallbackArg;
struct TypeInfo;
struct RecordInfo;

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Mask,  // 32-bit set, e.g. render layers
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    ObjectRef,
    ComponentRef,
    Asset,
    List,
    Record,
    Callbacks,
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    const char* nameOf(int value) const;
    std::optional<int> valueOf(std::string_view name) const;
};

// A kind of shared resource (material, sound clip, sprite...). Loaders are attached by the data layer.
struct AssetType {
    std::string name;
    // Turns a resource text (usually a path under assets/) into an asset, or explains why not.
    std::function<std::shared_ptr<Asset>(std::string_view text, std::string& error)> load;
    // Whether an asset of any type is of this type (the pointer cast the field will make).
    std::function<bool(const Asset&)> accepts;
};

// What a value of a field is, and how to reach inside it without knowing its C++ type.
struct ValueType {
    ValueKind kind = ValueKind::Int;
    std::string name;  // for messages: "float", "list of Timer"

    const EnumInfo* enumInfo = nullptr;            // Enum
    const TypeInfo& (*componentType)() = nullptr;  // ComponentRef: the type it must point at
    const AssetType& (*assetType)() = nullptr;     // Asset
    const ValueType* element = nullptr;            // List
    const RecordInfo* (*record)() = nullptr;       // Record

    void (*copy)(void* dst, const void* src) = nullptr;  // whole-value copy, for leaf kinds

    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;

    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, const std::shared_ptr<Asset>&) = nullptr;  // false when of another type

    Handle (*getHandle)(const void*) = nullptr;  // ObjectRef, ComponentRef
    void (*setHandle)(void*, Handle) = nullptr;
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    // Address of the field inside its owner (a Component* for components, the record for records).
    std::function<void*(void* owner)> address;
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Asset };
const char* ArgKindName(ArgKind kind);

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const AssetType& (*assetType)() = nullptr;  // ArgKind::Asset
    std::function<void(Component&, const CallbackArg&)> call;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* findField(std::string_view name) const;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;                       // own fields; see forEachField
    std::vector<OpInfo> ops;
    bool hasTick = false;
    bool hasLateTick = false;
    bool hasFixedTick = false;
    // Overrides a pointer moment: the interface sends presses to the nearest object carrying one.
    bool handlesPointer = false;

    bool isA(const TypeInfo& other) const;
    // Base type's fields first, then this type's, each in declaration order.
    void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
    const FieldInfo* findField(std::string_view name) const;
    const OpInfo* findOp(std::string_view name) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    void add(const TypeInfo& type);
    const TypeInfo* find(std::string_view name) const;
    const std::vector<const TypeInfo*>& all() const { return types_; }

    void addAssetType(AssetType& type);
    AssetType* findAssetType(std::string_view name) const;
    const std::vector<AssetType*>& assetTypes() const { return assetTypes_; }

private:
    std::vector<const TypeInfo*> types_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;  // by-name lookups run in frame ticks
    std::vector<AssetType*> assetTypes_;
};

}  // namespace platform
