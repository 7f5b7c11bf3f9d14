/*
 * Finds component types, fields and operations by their text names through the reflection data,
 * then reads or calls what was found. Names are checked first by the two helpers or by the
 * operation lookup. A failed check goes to ReportUnknownName, and the caller gets null, nullopt or
 * false.
 */
#include "platform/reflect/ByName.h"

#include <string>

namespace platform {

namespace {

const TypeInfo* KnownType(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    if (!type) ReportUnknownName("no component type is called " + std::string(typeName));
    return type;
}

// A field of the wrong kind counts as missing, so callers can use the accessors for that kind on
// whatever comes back.
const FieldInfo* KnownField(const Component& component, std::string_view name, ValueKind kind,
                            const char* kindName) {
    const FieldInfo* field = component.typeInfo().findField(name);
    if (!field || field->type->kind != kind)
        ReportUnknownName(component.typeInfo().name + " has no " + kindName + " field " + std::string(name));
    return field && field->type->kind == kind ? field : nullptr;
}

}  // namespace

// Null has two meanings: an unknown type name, which is reported, or no such component found,
// which is not.
Component* FindComponentInParents(const SceneObject& object, std::string_view typeName) {
    const TypeInfo* type = KnownType(typeName);
    return type ? object.getComponentInParent(*type) : nullptr;
}

Component* FindComponent(const SceneObject& object, std::string_view typeName) {
    const TypeInfo* type = KnownType(typeName);
    return type ? object.getComponent(*type) : nullptr;
}

Component* ReferencedComponent(Component& component, std::string_view name) {
    const FieldInfo* field = KnownField(component, name, ValueKind::ComponentRef, "component reference");
    if (!field) return nullptr;
    Handle h = field->type->getHandle(field->address(static_cast<void*>(&component)));
    return Ref<Component>::fromHandle(h).get();
}

std::optional<size_t> ListLength(Component& component, std::string_view name) {
    const FieldInfo* field = KnownField(component, name, ValueKind::List, "list");
    // nullopt keeps a bad name apart from an empty list, whose length is 0.
    if (!field) return std::nullopt;
    return field->type->listSize(field->address(static_cast<void*>(&component)));
}

bool InvokeOperation(Component& component, std::string_view operation, const CallbackArg& arg) {
    const OpInfo* op = component.typeInfo().findOp(operation);
    // The argument kind must match exactly; nothing is converted.
    if (!op || op->arg != arg.kind) {
        ReportUnknownName(component.typeInfo().name + " has no operation " + std::string(operation) +
                          " taking " + ArgKindName(arg.kind));
        return false;
    }
    op->call(component, arg);
    // True means the operation was called, not that it had an effect.
    return true;
}

namespace detail {
void ReportMissingField(const Component& component, std::string_view name) {
    ReportUnknownName(component.typeInfo().name + " has no field " + std::string(name) + " of that type");
}
}  // namespace detail

}  // namespace platform
