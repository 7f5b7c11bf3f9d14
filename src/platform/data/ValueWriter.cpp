/*
 * Turns declared fields and components into JSON by walking their type descriptions.
 * ValueWriter::value() chooses by kind and calls itself for list elements, while record() and
 * componentFields() use ValuesEqual() to leave out fields that still hold their default. The
 * defaults travel down beside the value, and lists grow them on the way, so a set of defaults
 * serves one writing and is then spent. field_ follows the walk and names the place in problems;
 * each level puts back what it found. Subclasses decide how objects and components are named.
 */
#include "platform/data/ValueWriter.h"

#include "platform/data/RecordAsset.h"
#include "platform/data/ValueReader.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <cmath>
#include <cstdio>

namespace platform {

using nlohmann::ordered_json;

namespace {

// Nothing checks the cast: the pointer must lead to exactly the type that goes with the ValueKind
// of the case using it.
template <class T>
const T& As(const void* p) {
    return *static_cast<const T*>(p);
}

// Only the member chosen by the kind counts, so values left over in the others make no difference.
bool ArgsEqual(const CallbackArg& a, const CallbackArg& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Bool:
            return a.boolValue == b.boolValue;
        case ArgKind::Int:
            return a.intValue == b.intValue;
        case ArgKind::Float:
            return a.floatValue == b.floatValue;
        case ArgKind::String:
            return a.stringValue == b.stringValue;
        case ArgKind::Object:
            // Handles are compared without looking the objects up, so references to objects that
            // are gone can be compared too.
            return a.objectValue.handle() == b.objectValue.handle();
        case ArgKind::Asset:
            return a.assetValue == b.assetValue;
    }
    return false;
}

ordered_json Floats(const float* v, int n) {
    ordered_json out = ordered_json::array();
    for (int i = 0; i < n; ++i)
        out.push_back(ShortestDouble(v[i]));
    return out;
}

}  // namespace

// Decides whether a field is left out of the file, so it compares exactly and without tolerance: a
// float that differs in its last bit is written. NaN is unequal even to itself and therefore
// counts as changed. Both pointers must hold values of `type`.
bool ValuesEqual(const ValueType& type, const void* a, const void* b) {
    switch (type.kind) {
        case ValueKind::Bool:
            return As<bool>(a) == As<bool>(b);
        case ValueKind::Int:
            return As<int>(a) == As<int>(b);
        case ValueKind::Mask:
            return As<uint32_t>(a) == As<uint32_t>(b);
        case ValueKind::Float:
            return As<float>(a) == As<float>(b);
        case ValueKind::String:
            return As<std::string>(a) == As<std::string>(b);
        case ValueKind::Enum:
            return type.getEnum(a) == type.getEnum(b);
        case ValueKind::Vec2:
            return As<Vec2>(a) == As<Vec2>(b);
        case ValueKind::Vec3:
            return As<Vec3>(a) == As<Vec3>(b);
        case ValueKind::Vec4:
            return As<Vec4>(a) == As<Vec4>(b);
        case ValueKind::Quat:
            return As<Quat>(a) == As<Quat>(b);
        case ValueKind::Color:
            return As<Color>(a) == As<Color>(b);
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
            return type.getHandle(a) == type.getHandle(b);
        case ValueKind::Asset:
            // Assets compare by identity. Two separately made assets with the same contents are
            // different, and the field is written.
            return type.getAsset(a) == type.getAsset(b);
        case ValueKind::List: {
            const size_t n = type.listSize(a);
            if (n != type.listSize(b)) return false;
            // listAt() takes a plain pointer, hence the const_cast; the lists are only read here.
            for (size_t i = 0; i < n; ++i)
                if (!ValuesEqual(*type.element, type.listAt(const_cast<void*>(a), i),
                                 type.listAt(const_cast<void*>(b), i)))
                    return false;
            return true;
        }
        case ValueKind::Record:
            for (const FieldInfo& f : type.record()->fields)
                if (!ValuesEqual(*f.type, f.address(const_cast<void*>(a)), f.address(const_cast<void*>(b))))
                    return false;
            return true;
        case ValueKind::Callbacks: {
            const auto& x = As<CallbackList>(a).entries;
            const auto& y = As<CallbackList>(b).entries;
            if (x.size() != y.size()) return false;
            // Order matters: the same calls in another order are a different list.
            for (size_t i = 0; i < x.size(); ++i)
                if (x[i].target.handle() != y[i].target.handle() || x[i].component != y[i].component ||
                    x[i].operation != y[i].operation || !ArgsEqual(x[i].arg, y[i].arg))
                    return false;
            return true;
        }
    }
    return false;
}

ordered_json EulerJson(Quat rotation) {
    const Vec3 e = math::EulerAngles(rotation);
    ordered_json out = ordered_json::array();
    for (int i = 0; i < 3; ++i) {
        // Rounded as a double, since a float near 360 has steps of about 0.00003 and could not
        // hold the fourth decimal cleanly.
        double d = std::round(static_cast<double>(e[i]) * 1e4) / 1e4;
        // Rounding can reach the excluded end of the range: 359.99997 becomes 360 and is written
        // as 0.
        if (d >= 360.0 || d == 0.0) d = 0.0;  // also turns -0 into 0
        out.push_back(d);
    }
    return out;
}

ordered_json ColorJson(const Color& c) {
    const float channels[4] = {c.r, c.g, c.b, c.a};
    int bytes[4];
    bool exact = true;
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<int>(std::lround(channels[i] * 255.0f));
        // The range test also sends colours brighter than 1 or below 0 to the list of numbers, as
        // they do not fit two hex digits.
        exact =
            exact && bytes[i] >= 0 && bytes[i] <= 255 && static_cast<float>(bytes[i]) / 255.0f == channels[i];
    }
    if (!exact) return Floats(channels, 4);
    // The longest text is "#RRGGBBAA", nine characters and the terminator.
    char text[16];
    // Alpha is left out only when it is full.
    if (bytes[3] == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

// Without a Problems list the message is dropped. Writing goes on either way, so a caller still
// has to return some value.
void ValueWriter::problem(std::string message) {
    if (problems) problems->push_back({"", 0, object_, field_, std::move(message)});
}

// Writes the value even when it equals its default; leaving out is up to record() and
// componentFields(). `defaults` is not const because the List case adds elements to it.
ordered_json ValueWriter::value(const ValueType& type, const void* v, void* defaults) {
    switch (type.kind) {
        case ValueKind::Bool:
            return As<bool>(v);
        case ValueKind::Int:
            return As<int>(v);
        case ValueKind::Mask:
            return As<uint32_t>(v);
        case ValueKind::Float:
            return ShortestDouble(As<float>(v));
        case ValueKind::String:
            return As<std::string>(v);
        case ValueKind::Enum: {
            const int n = type.getEnum(v);
            const char* name = type.enumInfo->nameOf(n);
            // A number without a name in the enum is kept as a number instead of being lost.
            return name ? ordered_json(name) : ordered_json(n);
        }
        case ValueKind::Vec2:
            return Floats(&As<Vec2>(v)[0], 2);
        case ValueKind::Vec3:
            return Floats(&As<Vec3>(v)[0], 3);
        case ValueKind::Vec4:
            return Floats(&As<Vec4>(v)[0], 4);
        case ValueKind::Quat:
            return EulerJson(As<Quat>(v));
        case ValueKind::Color:
            return ColorJson(As<Color>(v));
        case ValueKind::ObjectRef: {
            const Handle h = type.getHandle(v);
            // Only an empty handle becomes null here. A handle that is set but no longer leads to
            // an object is left to objectRef().
            if (h.empty()) return nullptr;
            return objectRef(ObjectRef::fromHandle(h).get());
        }
        case ValueKind::ComponentRef: {
            const Handle h = type.getHandle(v);
            if (h.empty()) return nullptr;
            return componentRef(Ref<Component>::fromHandle(h).get(), type.componentType());
        }
        case ValueKind::Asset:
            return asset(type.assetType(), type.getAsset(v));
        case ValueKind::List: {
            ordered_json out = ordered_json::array();
            const size_t n = type.listSize(v);
            // Kept because elements change field_: "Timer.Items" becomes "Timer.Items[2]", and a
            // record inside adds ".Target" to that.
            const std::string field = field_;
            for (size_t i = 0; i < n; ++i) {
                field_ = field + "[" + std::to_string(i) + "]";
                // Elements compare with a freshly made one: the default list may hold other elements.
                void* fresh = nullptr;
                if (defaults) {
                    const size_t size = type.listSize(defaults);
                    // The default list grows by one for each element written: with 2 defaults and
                    // 3 elements it ends with 5. An added element is not used twice, because
                    // writing a nested list changes it in turn. Growing may move the elements, so
                    // `fresh` is good only until the next resize.
                    type.listResize(defaults, size + 1);
                    fresh = type.listAt(defaults, size);
                }
                out.push_back(value(*type.element, type.listAt(const_cast<void*>(v), i), fresh));
            }
            field_ = field;
            return out;
        }
        case ValueKind::Record:
            return record(*type.record(), v, defaults);
        case ValueKind::Callbacks: {
            ordered_json out = ordered_json::array();
            for (const CallbackEntry& e : As<CallbackList>(v).entries) {
                ordered_json entry = ordered_json::object();
                SceneObject* target = e.target.get();
                // The call is still written, with a null target, so the other calls keep their
                // places in the list.
                if (!target) problem("a call of " + e.operation + " has no target");
                entry["target"] = target ? objectRef(target) : ordered_json(nullptr);
                if (!e.component.empty()) entry["component"] = e.component;
                entry["operation"] = e.operation;
                if (e.arg.kind != ArgKind::None) entry["arg"] = callArgument(e);
                out.push_back(std::move(entry));
            }
            return out;
        }
    }
    return nullptr;
}

ordered_json ValueWriter::callArgument(const CallbackEntry& entry) {
    const CallbackArg& arg = entry.arg;
    switch (arg.kind) {
        case ArgKind::None:
            return nullptr;
        case ArgKind::Bool:
            return arg.boolValue;
        case ArgKind::Int:
            return arg.intValue;
        case ArgKind::Float:
            return ShortestDouble(arg.floatValue);
        case ArgKind::String:
            return arg.stringValue;
        case ArgKind::Object:
            return arg.objectValue ? objectRef(arg.objectValue.get()) : ordered_json(nullptr);
        case ArgKind::Asset: {
            // The argument does not say which type of asset it holds; the operation it is passed
            // to does. With that type known, asset() can also write an asset without a file as a
            // record. Otherwise only the path can be written.
            const TypeInfo* type = TypeRegistry::instance().find(entry.component);
            const OpInfo* op = type ? type->findOp(entry.operation) : nullptr;
            if (op && op->assetType) return asset(op->assetType(), arg.assetValue);
            if (!arg.assetValue) return nullptr;
            if (arg.assetValue->path.empty()) problem("an asset made in code cannot be written");
            return arg.assetValue->path;
        }
    }
    return nullptr;
}

ordered_json ValueWriter::asset(const AssetType& type, const std::shared_ptr<Asset>& a) {
    if (!a) return nullptr;
    // An asset with a path is written as a reference, and its contents are not looked at.
    if (!a->path.empty()) return a->path;
    const RecordAssets::Kind* kind = RecordAssets::find(type);
    if (!kind) {
        if (a->path.empty()) problem("a " + type.name + " made in code cannot be written");
        return a->path.empty() ? ordered_json(nullptr) : ordered_json(a->path);
    }
    // An asset without a path is written in place, as the fields that differ from a newly created
    // one. Two fields sharing such an asset each write their own copy.
    auto defaults = kind->create();
    return record(*kind->record, kind->fields(*a), kind->fields(*defaults));
}

// Without defaults each field is written, because there is nothing to compare with.
ordered_json ValueWriter::record(const RecordInfo& info, const void* v, void* defaults) {
    ordered_json out = ordered_json::object();
    const std::string field = field_;
    for (const FieldInfo& f : info.fields) {
        const void* fv = f.address(const_cast<void*>(v));
        void* fd = defaults ? f.address(defaults) : nullptr;
        // The comparison has to come before value(), which may add elements to the lists in `fd`.
        if (!everyField && fd && ValuesEqual(*f.type, fv, fd)) continue;
        field_ = field + "." + f.name;
        out[f.name] = value(*f.type, fv, fd);
    }
    field_ = field;
    return out;
}

void ValueWriter::componentFields(const Component& component, ordered_json& out) {
    const TypeInfo& type = component.typeInfo();
    // A type that cannot be created has no defaults, so all its fields are written. The instance
    // made here is private to this call, which lets value() change it freely.
    std::unique_ptr<Component> defaults = everyField || !type.create ? nullptr : type.create();
    type.forEachField([&](const FieldInfo& f) {
        // Both instances go to void* by way of Component*, so the field's address is worked out
        // from the same base for each.
        const void* v = f.address(static_cast<void*>(const_cast<Component*>(&component)));
        void* d = defaults ? f.address(static_cast<void*>(defaults.get())) : nullptr;
        if (d && ValuesEqual(*f.type, v, d)) return;
        field_ = type.name + "." + f.name;
        out[f.name] = value(*f.type, v, d);
    });
    // Otherwise a problem found later would name the last field of this component.
    field_.clear();
}

}  // namespace platform
