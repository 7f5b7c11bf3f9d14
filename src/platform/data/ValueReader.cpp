/*
 * Fills fields in memory from JSON, guided by a type description for each value. ValueReader::read
 * picks the conversion by kind and recurses through lists and records, while assets and callback
 * lists have readers of their own. References to objects and components cannot be resolved yet, so
 * they are queued with their destination address for a later pass. A bad value is reported with
 * its place in the file and reading goes on, so one pass collects many problems.
 */
#include "platform/data/ValueReader.h"

#include "platform/data/JsonText.h"
#include "platform/data/RecordAsset.h"
#include "platform/data/Resources.h"
#include "platform/reflect/TypeBuilder.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

using nlohmann::json;

namespace {

// An integer, also when written as 3.0.
bool ReadInteger(const json& node, int64_t lo, int64_t hi, int64_t& out) {
    // Non-negative integers are stored as unsigned. They are compared before the cast, since
    // 18446744073709551615 would otherwise turn into -1. The lower bound is not tested here
    // because callers pass a lo of 0 or less. This branch must come first: is_number_integer is
    // true for unsigned numbers too.
    if (node.is_number_unsigned()) {
        const uint64_t u = node.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (node.is_number_integer()) {
        out = node.get<int64_t>();
        // out is written even when the range test fails, so callers may use it only after true.
        return out >= lo && out <= hi;
    }
    if (node.is_number_float()) {
        const double d = node.get<double>();
        // 3.0 passes and 3.5 does not. The range is tested before the cast because converting a
        // double that does not fit the integer type is undefined.
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// Needs exactly count numbers. On false, out may be partly written: [1, "a", 3] stores the 1
// before it stops.
bool ReadFloats(const json& node, float* out, size_t count) {
    if (!node.is_array() || node.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!ReadFloat(node[i], out[i])) return false;
    return true;
}

// Gives -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts "#RRGGBB", "#RRGGBBAA" or a list of three or four numbers. Alpha stays 1 when it is not
// given, and out is written only on success.
bool ReadColor(const json& node, Color& out) {
    if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {1, 1, 1, 1};
        // Runs three times for 7 characters and four times for 9. "#FF8000" gives 1, 128 / 255 =
        // about 0.502, 0, and alpha keeps its 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    float c[4] = {1, 1, 1, 1};
    // List components are taken as written, without limiting them to 0..1.
    if (!node.is_array() || (node.size() != 3 && node.size() != 4) || !ReadFloats(node, c, node.size()))
        return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

std::string EnumValueList(const EnumInfo& info) {
    std::string out;
    for (auto& [name, value] : info.values)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace

// The size is compared as a double, before narrowing: 1e39 is refused instead of becoming an
// infinite float. out is untouched on false.
bool ReadFloat(const json& node, float& out) {
    if (!node.is_number()) return false;
    const double d = node.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// Explains a failed float read. An empty result means that size was not the cause, and the caller
// then reports a wrong type. Lists are searched one level deep, which covers vectors and colors.
std::string FloatOverflow(const json& node) {
    float unused;
    if (node.is_number() && !ReadFloat(node, unused))
        return "number overflow: " + DescribeJson(node) + " is too large for a float";
    if (node.is_array())
        for (const json& element : node)
            if (element.is_number() && !ReadFloat(element, unused))
                return "number overflow: " + DescribeJson(element) + " is too large for a float";
    return {};
}

double ShortestDouble(float value) {
    char text[32];
    // to_chars writes no terminator; the last byte is held back for the one strtod needs.
    auto result = std::to_chars(text, text + sizeof text - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

// Extends both ways of naming a place: from field "items[2]" and pointer "/items/2", member "size"
// gives "items[2].size" and "/items/2/size".
ReadSite ReadSite::member(std::string_view name) const {
    ReadSite s{object, field.empty() ? std::string(name) : field + "." + std::string(name),
               pointer + "/" + JsonPointerSegment(name)};
    return s;
}

// The field form uses brackets and the pointer form a plain segment: index 2 of "items" gives
// "items[2]" and "/items/2".
ReadSite ReadSite::element(size_t index) const {
    return {object, field + "[" + std::to_string(index) + "]", pointer + "/" + std::to_string(index)};
}

ValueReader::ValueReader(std::string file, std::string_view text, Problems& problems)
    : file_(std::move(file)), text_(text), problems_(problems) {}

ValueReader::~ValueReader() = default;

int ValueReader::lineOf(std::string_view pointer) {
    // The line table is built at the first problem, so a file without problems does not pay for
    // it.
    if (!lines_) lines_ = std::make_unique<JsonLines>(text_);
    return lines_->lineOf(pointer);
}

void ValueReader::problem(const ReadSite& site, std::string message) {
    problems_.push_back({file_, lineOf(site.pointer), site.object, site.field, std::move(message)});
}

void ValueReader::problemAt(std::string_view pointer, std::string object, std::string message) {
    problems_.push_back({file_, lineOf(pointer), std::move(object), "", std::move(message)});
}

// Stores the addresses of the destination and the JSON node, not copies. Both must stay where they
// are until the references are resolved.
void ValueReader::queue(PendingReference::Kind kind, const ValueType* type, void* address, const json& node,
                        const ReadSite& site) {
    // readAsset clears queue_ while it reads an asset written in place.
    if (!queue_) {
        problem(site, "assets cannot refer to objects");
        return;
    }
    queue_->push_back({kind, type, address, &node, site});
}

// address must point to a live value of the C++ type that type.kind stands for, as the casts below
// do not check it. A mismatch is reported and the call returns normally, so the caller goes on
// with the next field or element.
void ValueReader::read(const ValueType& type, const json& node, void* address, const ReadSite& site) {
    auto wrong = [&](const std::string& expected) {
        problem(site, "wrong value type: expected " + expected + ", got " + DescribeJson(node));
    };
    // Kinds made of floats say so when a number is beyond their range.
    auto wrongFloats = [&](const std::string& expected) {
        // For 1e39 "expected a number" would mislead, so the overflow is looked for first.
        if (std::string why = FloatOverflow(node); !why.empty()) return problem(site, std::move(why));
        wrong(expected);
    };
    switch (type.kind) {
        case ValueKind::Bool:
            if (!node.is_boolean()) return wrong("true or false");
            *static_cast<bool*>(address) = node.get<bool>();
            return;
        case ValueKind::Int: {
            int64_t v;
            if (!ReadInteger(node, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                             v))
                return wrong("an int");
            *static_cast<int*>(address) = static_cast<int>(v);
            return;
        }
        case ValueKind::Float:
            if (!ReadFloat(node, *static_cast<float*>(address))) return wrongFloats("a number");
            return;
        case ValueKind::String:
            if (!node.is_string()) return wrong("a string");
            *static_cast<std::string*>(address) = node.get<std::string>();
            return;
        case ValueKind::Enum: {
            const EnumInfo& info = *type.enumInfo;
            if (node.is_string()) {
                // Names are matched first; a number is accepted too, but it must belong to a named
                // value, so an unnamed one is reported together with the list of names.
                auto v = info.valueOf(node.get_ref<const std::string&>());
                if (!v)
                    return problem(site, info.name + " has no value " + node.dump() +
                                             " (values: " + EnumValueList(info) + ")");
                type.setEnum(address, *v);
                return;
            }
            int64_t v;
            if (!ReadInteger(node, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                return wrong("a name of " + info.name + " or its number");
            if (!info.nameOf(static_cast<int>(v)))
                return problem(site, info.name + " has no value " + std::to_string(v) +
                                         " (values: " + EnumValueList(info) + ")");
            type.setEnum(address, static_cast<int>(v));
            return;
        }
        case ValueKind::Mask: {
            int64_t v;
            // A mask can be one number or a list of bits: 5 and [0, 2] both give 1 | 4 = 5.
            if (ReadInteger(node, 0, std::numeric_limits<uint32_t>::max(), v)) {
                *static_cast<uint32_t*>(address) = static_cast<uint32_t>(v);
                return;
            }
            if (!node.is_array()) return wrong("a mask number or a list of bits 0..31");
            // Collected in a local, so a bad bit leaves the field as it was.
            uint32_t mask = 0;
            for (size_t i = 0; i < node.size(); ++i) {
                int64_t bit;
                if (!ReadInteger(node[i], 0, 31, bit))
                    return problem(site.element(i),
                                   "wrong value type: expected a bit 0..31, got " + DescribeJson(node[i]));
                // The unsigned 1u keeps a shift by 31 well defined.
                mask |= 1u << bit;
            }
            *static_cast<uint32_t*>(address) = mask;
            return;
        }
        case ValueKind::Vec2:
            // Writes through the address of the first component, relying on the components lying
            // next to each other.
            if (!ReadFloats(node, &(*static_cast<Vec2*>(address))[0], 2)) return wrongFloats("[x, y]");
            return;
        case ValueKind::Vec3:
            if (!ReadFloats(node, &(*static_cast<Vec3*>(address))[0], 3)) return wrongFloats("[x, y, z]");
            return;
        case ValueKind::Vec4:
            if (!ReadFloats(node, &(*static_cast<Vec4*>(address))[0], 4)) return wrongFloats("[x, y, z, w]");
            return;
        case ValueKind::Quat: {
            // The file holds three angles and the field a quaternion, so they go through a
            // temporary.
            Vec3 euler;
            if (!ReadFloats(node, &euler[0], 3)) return wrongFloats("Euler angles [x, y, z] in degrees");
            *static_cast<Quat*>(address) = math::Euler(euler);
            return;
        }
        case ValueKind::Color:
            if (!ReadColor(node, *static_cast<Color*>(address)))
                return wrongFloats("\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
            return;
        case ValueKind::ObjectRef:
            // Null clears the handle at once; there is nothing to resolve later.
            if (node.is_null()) return type.setHandle(address, {});
            return queue(PendingReference::Kind::Object, &type, address, node, site);
        case ValueKind::ComponentRef:
            if (node.is_null()) return type.setHandle(address, {});
            return queue(PendingReference::Kind::Component, &type, address, node, site);
        case ValueKind::Asset: {
            // readAsset returns null for a written null and also after a failure it has reported
            // itself; setAsset receives it in both cases.
            auto asset = readAsset(type.assetType(), node, site);
            if (!type.setAsset(address, asset)) problem(site, "the asset is not a " + type.assetType().name);
            return;
        }
        case ValueKind::List: {
            if (!node.is_array()) return wrong("a list");
            // Resize once, before reading. Elements may queue references with their own addresses,
            // and growing the list later could move them.
            type.listResize(address, node.size());
            for (size_t i = 0; i < node.size(); ++i)
                read(*type.element, node[i], type.listAt(address, i), site.element(i));
            return;
        }
        case ValueKind::Record:
            return readRecord(*type.record(), node, address, site, site.field);
        case ValueKind::Callbacks:
            return readCallbacks(node, address, site);
    }
}

// Walks the keys that are written, not the fields of the record, so a field the file leaves out
// keeps its current value. An unknown key is reported and the rest are still read.
void ValueReader::readRecord(const RecordInfo& record, const json& node, void* address, const ReadSite& site,
                             std::string_view ownerName) {
    if (!node.is_object()) {
        problem(site, "wrong value type: expected an object of fields, got " + DescribeJson(node));
        return;
    }
    for (auto& [key, value] : node.items()) {
        const FieldInfo* f = record.findField(key);
        if (!f) {
            problem(site.member(key), "unknown field: " + std::string(ownerName) + " has no field " + key);
            continue;
        }
        read(*f->type, value, f->address(address), site.member(key));
    }
}

// Takes null for no asset, a string as the path of an asset to load, or an object that describes
// the asset in place. Failures are reported here and give null.
std::shared_ptr<Asset> ValueReader::readAsset(const AssetType& type, const json& node, const ReadSite& site) {
    if (node.is_null()) return nullptr;
    Resources& resources = Resources::instance();
    if (node.is_string()) {
        std::string error;
        auto asset = resources.loadAsset(type, node.get_ref<const std::string&>(), error);
        if (!asset) problem(site, "cannot load " + type.name + " " + node.dump() + ": " + error);
        return asset;
    }
    if (!node.is_object()) {
        problem(site,
                "wrong value type: expected a " + type.name + " path or object, got " + DescribeJson(node));
        return nullptr;
    }
    // Only types registered with RecordAssets have fields that can be filled from an object.
    const RecordAssets::Kind* kind = RecordAssets::find(type);
    if (!kind) {
        problem(site, type.name + " cannot be written in place; give its path");
        return nullptr;
    }
    // The object's text is the cache key. This json type sorts its keys, so {"a":1,"b":2} and
    // {"b":2,"a":1} share one asset, while 1 and 1.0 print differently and do not.
    const std::string key = node.dump();
    if (auto cached = resources.cachedAsset(type, key)) return cached;
    auto asset = kind->create();
    // The count before reading shows afterwards whether this asset added a problem, whatever was
    // reported earlier.
    const size_t before = problems_.size();
    // A cached asset is shared by all uses of the same text, so it must not hold a reference into
    // one particular scene. With no queue, such a reference becomes a problem.
    auto* queue = std::exchange(queue_, nullptr);
    readRecord(*kind->record, node, kind->fields(*asset), site, type.name);
    // Restored before the return below, or later fields of the scene could not refer to objects.
    // For an asset nested in another, the saved value is null, so the ban holds until the
    // outermost one is done.
    queue_ = queue;
    // An asset with problems is not cached, so the same text is read and reported again at its
    // next use.
    if (problems_.size() != before) return nullptr;
    resources.cacheAsset(type, key, asset);
    return asset;
}

// Reads each call in stages: its shape and names, the queued target, the kind of its argument,
// then the argument's value. A problem in one call does not stop the reading of the next.
void ValueReader::readCallbacks(const json& node, void* address, const ReadSite& site) {
    auto& list = *static_cast<CallbackList*>(address);
    if (!node.is_array()) {
        problem(site, "wrong value type: expected a list of calls, got " + DescribeJson(node));
        return;
    }
    // Clearing drops earlier entries, so none of their values survive. The list gets its final
    // size before the loop because queued references point into the entries.
    list.entries.clear();
    list.entries.resize(node.size());
    for (size_t i = 0; i < node.size(); ++i) {
        const json& item = node[i];
        const ReadSite at = site.element(i);
        CallbackEntry& entry = list.entries[i];
        if (!item.is_object()) {
            problem(at,
                    "wrong value type: expected {\"target\", \"component\", \"operation\", \"arg\"}, got " +
                        DescribeJson(item));
            // The entry stays in the list with default values, which keeps list positions equal to
            // those in the file.
            continue;
        }
        // Cleared by a shape problem instead of leaving at once, so that several mistakes in one
        // call are reported together.
        bool fine = true;
        for (auto& [key, value] : item.items()) {
            if (key != "target" && key != "component" && key != "operation" && key != "arg") {
                problem(at.member(key),
                        "unknown key " + key + " in a call (target, component, operation, arg)");
                fine = false;
            }
        }
        // A missing optional key leaves out as it is: without "component" the name stays empty,
        // which selects the object's own operations below.
        auto text = [&](const char* key, bool required, std::string& out) {
            auto it = item.find(key);
            if (it == item.end()) {
                if (required) {
                    problem(at, std::string("a call needs a ") + key);
                    fine = false;
                }
                return;
            }
            if (!it->is_string()) {
                problem(at.member(key), "wrong value type: expected a string, got " + DescribeJson(*it));
                fine = false;
                return;
            }
            out = it->get<std::string>();
        };
        text("component", false, entry.component);
        text("operation", true, entry.operation);
        auto target = item.find("target");
        if (target == item.end() || target->is_null()) {
            problem(at, "a call needs a target");
            fine = false;
        } else {
            // The address is the whole entry and there is no value type, unlike for a plain object
            // reference.
            queue(PendingReference::Kind::CallbackTarget, nullptr, &entry, *target, at.member("target"));
        }
        // Without a valid operation the argument's kind is unknown, and checking it would add
        // misleading follow-up problems.
        if (!fine) continue;

        // The argument takes the kind the operation declares; without one, the kind written.
        ArgKind kind = ArgKind::None;
        const AssetType* assetType = nullptr;
        bool declared = false;
        if (!entry.component.empty()) {
            // A component or operation that is not found leaves declared false. The argument then
            // takes the written kind, and the entry still reaches the check at the end.
            if (const TypeInfo* t = TypeRegistry::instance().find(entry.component)) {
                if (const OpInfo* op = t->findOp(entry.operation)) {
                    kind = op->arg;
                    // The operation holds a function that gives the asset type, which may be null.
                    assetType = op->assetType ? &op->assetType() : nullptr;
                    declared = true;
                }
            }
        } else if (entry.operation == "SetActive") {
            kind = ArgKind::Bool;
            declared = true;
        } else if (entry.operation == "Destroy") {
            declared = true;
        }
        auto arg = item.find("arg");
        // A missing argument gives None even when the operation declares a kind.
        if (arg == item.end()) {
            kind = ArgKind::None;
        } else if (!declared || kind == ArgKind::None) {
            // An undeclared 3 becomes Int and 3.0 Float; null, lists and objects become None. An
            // argument given to an operation that declares none also gets its written kind, so the
            // entry records that something was passed.
            kind = arg->is_boolean()          ? ArgKind::Bool
                   : arg->is_number_integer() ? ArgKind::Int
                   : arg->is_number_float()   ? ArgKind::Float
                   : arg->is_string()         ? ArgKind::String
                                              : ArgKind::None;
        }
        entry.arg.kind = kind;
        const ReadSite argSite = at.member("arg");
        // Reads *arg, so it may be called only from the cases below, which are reached when the
        // argument exists.
        auto wrong = [&](const char* expected) {
            problem(argSite, std::string("wrong value type: ") + entry.operation + " takes " + expected +
                                 ", got " + DescribeJson(*arg));
            fine = false;
        };
        switch (arg == item.end() ? ArgKind::None : kind) {
            case ArgKind::None:
                break;
            case ArgKind::Bool:
                if (arg->is_boolean())
                    entry.arg.boolValue = arg->get<bool>();
                else
                    wrong("true or false");
                break;
            case ArgKind::Int: {
                int64_t v;
                // The declared kind decides, so 2.0 is accepted for an int.
                if (ReadInteger(*arg, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                    entry.arg.intValue = static_cast<int>(v);
                else
                    wrong("an int");
                break;
            }
            case ArgKind::Float:
                if (std::string why = FloatOverflow(*arg); !why.empty()) {
                    problem(argSite, std::move(why));
                    fine = false;
                } else if (!ReadFloat(*arg, entry.arg.floatValue)) {
                    wrong("a number");
                }
                break;
            case ArgKind::String:
                if (arg->is_string())
                    entry.arg.stringValue = arg->get<std::string>();
                else
                    wrong("a string");
                break;
            case ArgKind::Object:
                // Null leaves the entry's default handle. Other values wait in the queue, since
                // the object may not exist yet.
                if (!arg->is_null())
                    queue(PendingReference::Kind::Object, &ValueTypeOf<ObjectRef>(), &entry.arg.objectValue,
                          *arg, argSite);
                break;
            case ArgKind::Asset:
                if (assetType) entry.arg.assetValue = readAsset(*assetType, *arg, argSite);
                break;
        }
        if (!fine) continue;
        // Runs last, once the names, the argument's kind and its direct value are in place. A
        // queued target or object argument is still unresolved here.
        if (std::string why = CallbackList::check(entry); !why.empty()) problem(at, why);
    }
}

}  // namespace platform
