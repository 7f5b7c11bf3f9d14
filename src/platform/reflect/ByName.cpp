#include "platform/reflect/ByName.h"

namespace platform {

Component* FindComponentInParents(const SceneObject& object, std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    return type ? object.getComponentInParent(*type) : nullptr;
}

Component* FindComponent(const SceneObject& object, std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    return type ? object.getComponent(*type) : nullptr;
}

Component* ReferencedComponent(Component& component, std::string_view name) {
    const FieldInfo* field = component.typeInfo().findField(name);
    if (!field || field->type->kind != ValueKind::ComponentRef) return nullptr;
    Handle h = field->type->getHandle(field->address(static_cast<void*>(&component)));
    return Ref<Component>::fromHandle(h).get();
}

std::optional<size_t> ListLength(Component& component, std::string_view name) {
    const FieldInfo* field = component.typeInfo().findField(name);
    if (!field || field->type->kind != ValueKind::List) return std::nullopt;
    return field->type->listSize(field->address(static_cast<void*>(&component)));
}

bool InvokeOperation(Component& component, std::string_view operation, const CallbackArg& arg) {
    const OpInfo* op = component.typeInfo().findOp(operation);
    if (!op || op->arg != arg.kind) return false;
    op->call(component, arg);
    return true;
}

}  // namespace platform
