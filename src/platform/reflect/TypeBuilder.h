/*
 * Builds the run-time descriptions of components and records from their C++ types. During static
 * initialization ORBIT_REGISTER has BuildType fill one TypeInfo, calling T::declare with a
 * TypeBuilder to append fields and operations, and adds the result to TypeRegistry. Each field
 * points at the single ValueType of its C++ type, whose function pointers let callers reach the
 * value through void*. Descriptions are compared by address, so a copy of one would not match.
 */
#pragma once

// Declaring a component's fields and operations once:
//
//   class Timer : public platform::Component {
//       ORBIT_COMPONENT(Timer, platform::Component)
//   public:
//       static void declare(platform::TypeBuilder<Timer>& t);
//       void AddTime();
//       float MaxTime = 1;
//   };
//
//   // Timer.cpp
//   ORBIT_REGISTER(Timer)
//   void Timer::declare(platform::TypeBuilder<Timer>& t) {
//       t.field("MaxTime", &Timer::MaxTime);
//       t.op("AddTime", &Timer::AddTime);
//   }
//
// Plain records (structs held by value in fields) declare themselves the same way with a
// RecordBuilder; enums name their values with ORBIT_ENUM next to their definition.

#include "platform/math/Math.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/CallbackList.h"
#include "platform/reflect/Enum.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

template <class R>
class RecordBuilder;

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

// Holds when R has an accessible static declare taking its own builder; the call is only checked,
// not run. With a private declare, R ends at the "cannot be a declared field" error.
template <class R>
concept Record = requires(RecordBuilder<R>& b) {
    R::declare(b);
};

template <class T>
void CopyAssign(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class R>
const RecordInfo* RecordInfoOf();

}  // namespace detail

// Declared ahead because a list asks for the ValueType of its elements: a vector of vectors of int
// is named "list of list of int".
template <class T>
const ValueType& ValueTypeOf();

namespace detail {

// Takes the first branch that matches T and sets the accessors of that kind; the others stay null,
// so callers have to look at kind before calling one.
template <class T>
ValueType MakeValueType() {
    ValueType v;
    // Instantiated whatever the kind, so every field type has to be copy-assignable, even where
    // copy is cleared below.
    v.copy = &CopyAssign<T>;
    if constexpr (std::is_same_v<T, bool>) {
        v.kind = ValueKind::Bool;
        v.name = "bool";
    } else if constexpr (std::is_same_v<T, int>) {
        v.kind = ValueKind::Int;
        v.name = "int";
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        v.kind = ValueKind::Mask;
        v.name = "mask";
    } else if constexpr (std::is_same_v<T, float>) {
        v.kind = ValueKind::Float;
        v.name = "float";
    } else if constexpr (std::is_same_v<T, std::string>) {
        v.kind = ValueKind::String;
        v.name = "string";
    } else if constexpr (std::is_same_v<T, Vec2>) {
        v.kind = ValueKind::Vec2;
        v.name = "Vec2";
    } else if constexpr (std::is_same_v<T, Vec3>) {
        v.kind = ValueKind::Vec3;
        v.name = "Vec3";
    } else if constexpr (std::is_same_v<T, Vec4>) {
        v.kind = ValueKind::Vec4;
        v.name = "Vec4";
    } else if constexpr (std::is_same_v<T, Quat>) {
        v.kind = ValueKind::Quat;
        v.name = "Quat";
    } else if constexpr (std::is_same_v<T, Color>) {
        v.kind = ValueKind::Color;
        v.name = "Color";
    } else if constexpr (std::is_same_v<T, CallbackList>) {
        v.kind = ValueKind::Callbacks;
        v.name = "callbacks";
        // Plain assignment would also carry over the code-side listeners.
        v.copy = nullptr;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) <= sizeof(int), "enums are stored as int");
        v.kind = ValueKind::Enum;
        // The null pointer only selects the overload by argument-dependent lookup; an enum with no
        // OrbitEnumInfo fails to compile here.
        v.enumInfo = &OrbitEnumInfo(static_cast<T*>(nullptr));
        v.name = v.enumInfo->name;
        v.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
        v.setEnum = [](void* p, int value) { *static_cast<T*>(p) = static_cast<T>(value); };
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        v.getHandle = [](const void* p) { return static_cast<const T*>(p)->handle(); };
        v.setHandle = [](void* p, Handle h) { *static_cast<T*>(p) = T::fromHandle(h); };
        if constexpr (std::is_same_v<Target, SceneObject>) {
            v.kind = ValueKind::ObjectRef;
            v.name = "object";
        } else {
            v.kind = ValueKind::ComponentRef;
            // Kept as a function and not called here: a component with a Ref to its own type would
            // otherwise re-enter its staticType while that is still being built.
            v.componentType = &Target::staticType;
            v.name = "component";
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using Target = typename IsSharedPtr<T>::Target;
        static_assert(std::is_base_of_v<Asset, Target>, "shared pointers in fields must point at assets");
        v.kind = ValueKind::Asset;
        v.assetType = &Target::assetType;
        v.name = "asset";
        v.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
        // Null clears the field; an asset of another type returns false and leaves the field as it
        // was.
        v.setAsset = [](void* p, const std::shared_ptr<Asset>& a) {
            auto typed = std::dynamic_pointer_cast<Target>(a);
            if (a && !typed) return false;
            *static_cast<T*>(p) = std::move(typed);
            return true;
        };
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        // std::vector<bool> packs its flags, so listAt could not return the address of one.
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of flags");
        v.kind = ValueKind::List;
        v.element = &ValueTypeOf<E>();
        v.name = "list of " + v.element->name;
        // Elements may be callback lists or records, which have no whole copy, so the list has
        // none either.
        v.copy = nullptr;
        v.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
        // Resizing can move the elements, so addresses taken from listAt earlier may no longer be
        // valid.
        v.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        // No bounds check: i has to be below listSize.
        v.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (Record<T>) {
        v.kind = ValueKind::Record;
        // Also left uncalled, so that a record can hold a list of its own type without its
        // description re-entering itself.
        v.record = &RecordInfoOf<T>;
        v.name = "record";
        v.copy = nullptr;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a declared field");
    }
    return v;
}

// ObjectRef, SceneObject* and component pointers all share the Object kind; ArgValue turns the
// object into what the method takes.
template <class Arg>
ArgKind ArgKindOf() {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<A, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<A, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<A, ObjectRef> || std::is_same_v<A, SceneObject*>)
        return ArgKind::Object;
    else if constexpr (std::is_pointer_v<A> && std::is_base_of_v<Component, std::remove_pointer_t<A>>)
        return ArgKind::Object;  // the component of that type on the given object
    else if constexpr (IsSharedPtr<A>::value)
        return ArgKind::Asset;
    else
        static_assert(
            sizeof(A) == 0,
            "operations take no argument or one bool, int, float, string, object, component or asset");
}

// The parentheses around stringValue make decltype(auto) return a reference into the argument
// instead of a copy, so it lives no longer than the CallbackArg. A component pointer is looked up
// at call time and is null when the object or the component is not there; a shared pointer is null
// when the asset is of another type.
template <class Arg>
decltype(auto) ArgValue(const CallbackArg& a) {
    using A = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<A, bool>)
        return a.boolValue;
    else if constexpr (std::is_same_v<A, int>)
        return a.intValue;
    else if constexpr (std::is_same_v<A, float>)
        return a.floatValue;
    else if constexpr (std::is_same_v<A, std::string>)
        return (a.stringValue);
    else if constexpr (std::is_same_v<A, ObjectRef>)
        return a.objectValue;
    else if constexpr (std::is_same_v<A, SceneObject*>)
        return a.objectValue.get();
    else if constexpr (std::is_pointer_v<A> && std::is_base_of_v<Component, std::remove_pointer_t<A>>)
        return a.objectValue ? a.objectValue->template getComponent<std::remove_pointer_t<A>>() : nullptr;
    else
        return std::dynamic_pointer_cast<typename IsSharedPtr<A>::Target>(a.assetValue);
}

}  // namespace detail

// One static per T, built on first use, so it is ready during static initialization and FieldValue
// can tell types apart by comparing addresses.
template <class T>
const ValueType& ValueTypeOf() {
    static const ValueType type = detail::MakeValueType<T>();
    return type;
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C may be a base of T because the address of an inherited member has the base's type. owner
    // has to be a Component* turned into void*; a T* passed directly could be off when Component
    // is not at its start.
    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, M C::*member) {
        info_.fields.push_back({std::move(name), &ValueTypeOf<M>(), [member](void* owner) -> void* {
                                    return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
                                }});
        return *this;
    }

    // Takes non-const methods without parameters and drops what they return. arg stays None, so an
    // entry carrying an argument does not match.
    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, R (C::*fn)()) {
        OpInfo op;
        op.name = std::move(name);
        op.call = [fn](Component& c, const CallbackArg&) { (static_cast<T&>(c).*fn)(); };
        info_.ops.push_back(std::move(op));
        return *this;
    }

    // Reference and const are stripped first, so a method taking const std::string& is declared as
    // String.
    template <class R, class C, class Arg>
    requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, R (C::*fn)(Arg)) {
        using A = std::remove_cvref_t<Arg>;
        OpInfo op;
        op.name = std::move(name);
        op.arg = detail::ArgKindOf<A>();
        if constexpr (detail::IsSharedPtr<A>::value)
            op.assetType = &detail::IsSharedPtr<A>::Target::assetType;
        // The cast is unchecked: c has to be a T, which holds when the operation was found through
        // c's own typeInfo().
        op.call = [fn](Component& c, const CallbackArg& a) {
            (static_cast<T&>(c).*fn)(detail::ArgValue<A>(a));
        };
        info_.ops.push_back(std::move(op));
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class M>
    RecordBuilder& field(std::string name, M R::*member) {
        // Here owner is the record itself, with no step through Component.
        info_.fields.push_back({std::move(name), &ValueTypeOf<M>(), [member](void* owner) -> void* {
                                    return &(static_cast<R*>(owner)->*member);
                                }});
        return *this;
    }

private:
    RecordInfo& info_;
};

namespace detail {

template <class R>
const RecordInfo* RecordInfoOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        RecordBuilder<R> b(r);
        R::declare(b);
        return r;
    }();
    return &info;
}

// To be called only through staticType, whose own static makes it run once: info is filled in
// place, and a second run would append every field and operation again.
template <class T>
const TypeInfo& BuildType(const char* name) {
    static TypeInfo info;
    info.name = name;
    // Asking for the base builds it first, whatever order the source files are initialized in. For
    // a type directly under Component base stays null, which ends the walks in TypeInfo.
    if constexpr (!std::is_same_v<typename T::BaseType, Component>) info.base = &T::BaseType::staticType();
    // Left empty for types that new T() cannot make, so callers have to test create before using
    // it.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    // An inherited method's address keeps the type of the class that declares it. If Timer
    // overrides tick, &Timer::tick is a void (Timer::*)() and the flag is set; an override in a
    // base between Timer and Component counts too.
    info.hasTick = !std::is_same_v<decltype(&T::tick), void (Component::*)()>;
    info.hasLateTick = !std::is_same_v<decltype(&T::lateTick), void (Component::*)()>;
    info.hasFixedTick = !std::is_same_v<decltype(&T::fixedTick), void (Component::*)(float)>;
    using PointerHandler = void (Component::*)(const PointerEvent&);
    info.handlesPointer = !std::is_same_v<decltype(&T::onPointerDown), PointerHandler> ||
                          !std::is_same_v<decltype(&T::onPointerUp), PointerHandler> ||
                          !std::is_same_v<decltype(&T::onPointerClick), PointerHandler>;
    TypeBuilder<T> builder(info);
    // declare is optional, and a private one is passed over without an error. An inherited declare
    // takes the base's builder and does not match, so the base's fields come in only through
    // info.base.
    if constexpr (requires { T::declare(builder); }) T::declare(builder);
    return info;
}

}  // namespace detail
}  // namespace platform

// In the component's source file, inside its namespace.
#define ORBIT_REGISTER(T)                                                               \
    const ::platform::TypeInfo& T::staticType() {                                       \
        static const ::platform::TypeInfo& info = ::platform::detail::BuildType<T>(#T); \
        return info;                                                                    \
    }                                                                                   \
    [[maybe_unused]] static const bool orbit_registered_##T =                           \
        (::platform::TypeRegistry::instance().add(T::staticType()), true);
