/*
 * Answers lookups by name and by type over the descriptions that TypeBuilder.h fills in. TypeInfo
 * walks its base chain, while TypeRegistry holds only pointers, so what is added has to outlive
 * it. Name lookups return null or nullopt when nothing matches, and callers have to test for that.
 */
#include "platform/reflect/TypeInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

// Where two names share a value, the first in the list is returned; the text belongs to this
// EnumInfo.
const char* EnumInfo::nameOf(int value) const {
    for (auto& [n, v] : values)
        if (v == value) return n.c_str();
    return nullptr;
}

std::optional<int> EnumInfo::valueOf(std::string_view n) const {
    for (auto& [name, v] : values)
        if (name == n) return v;
    return std::nullopt;
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
        case ArgKind::Asset:
            return "asset";
    }
    return "none";
}

const FieldInfo* RecordInfo::findField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Compares addresses, which works because each type has one TypeInfo; a type also counts as being
// itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->forEachField(fn);
    for (const FieldInfo& f : fields)
        fn(f);
}

// Searches from this type upward, so a name declared again in a derived type hides the base's
// field, though forEachField visits both.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// The nearest match by name wins whatever argument it takes, so operations cannot be overloaded by
// argument kind.
const OpInfo* TypeInfo::findOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OpInfo& op : t->ops)
            if (op.name == n) return &op;
    return nullptr;
}

// Made on first use because ORBIT_REGISTER adds types during static initialization, in no fixed
// order between source files.
TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(const TypeInfo& type) {
    if (std::find(types_.begin(), types_.end(), &type) != types_.end()) return;
    // Scene files name types, so two types of one name would silently swap each other's data.
    if (const TypeInfo* other = find(type.name); other && other != &type) {
        std::fprintf(stderr, "two component types are both named %s\n", type.name.c_str());
        std::abort();
    }
    types_.push_back(&type);
    byName_[type.name] = &type;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Only the same object is turned away; of two with one name, findAssetType returns the first
// added.
void TypeRegistry::addAssetType(AssetType& type) {
    if (std::find(assetTypes_.begin(), assetTypes_.end(), &type) == assetTypes_.end())
        assetTypes_.push_back(&type);
}

AssetType* TypeRegistry::findAssetType(std::string_view name) const {
    for (AssetType* t : assetTypes_)
        if (t->name == name) return t;
    return nullptr;
}

}  // namespace platform
