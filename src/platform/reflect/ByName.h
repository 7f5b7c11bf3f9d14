#pragma once

// Reaching components, fields and operations by their declared names, for callers that have only a
// name: callback lists, scene files and tools. Game code names its types in C++ instead. Everything
// asked for is checked against the declarations; a name that matches none reads as "not there" and
// is reported as an unknown name (UnknownName.h).

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/UnknownName.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <optional>
#include <string_view>

namespace platform {

// The nearest component of the named type on the object or above it; null when there is none or the
// type is unknown.
Component* FindComponentInParents(const SceneObject& object, std::string_view typeName);
Component* FindComponent(const SceneObject& object, std::string_view typeName);

// Runs a declared operation; false when there is none of that name taking that argument.
bool InvokeOperation(Component& component, std::string_view operation, const CallbackArg& arg = {});

// The component a declared component-reference field points at, whatever its type; null when the
// field is missing, of another kind, or empty.
Component* ReferencedComponent(Component& component, std::string_view field);

// The length of a declared list field, whatever its elements; none when there is no such list.
std::optional<size_t> ListLength(Component& component, std::string_view field);

namespace detail {
void ReportMissingField(const Component& component, std::string_view name);
}

// A declared field of exactly type T, or null.
template <class T>
T* FieldValue(Component& component, std::string_view name) {
    const FieldInfo* field = component.typeInfo().findField(name);
    if (!field || field->type != &ValueTypeOf<T>()) {
        detail::ReportMissingField(component, name);
        return nullptr;
    }
    return static_cast<T*>(field->address(static_cast<void*>(&component)));
}

}  // namespace platform
