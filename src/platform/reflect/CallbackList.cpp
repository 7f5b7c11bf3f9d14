/*
 * Runs callback entries by name: an empty component name means an operation of the object itself,
 * anything else goes through TypeRegistry to a declared operation of a component on the target.
 * CallbackList::check judges an entry by its names and argument without looking at its target,
 * while invoke resolves target, type and operation afresh on each run. An entry that cannot run is
 * skipped and later ones still run; code-side listeners come after the entries.
 */
#include "platform/reflect/CallbackList.h"

#include "platform/reflect/UnknownName.h"

#include "platform/log/Log.h"
#include "platform/reflect/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/NestedList.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

CallbackArg CallbackArg::of(bool v) {
    CallbackArg a;
    a.kind = ArgKind::Bool;
    a.boolValue = v;
    return a;
}
CallbackArg CallbackArg::of(int v) {
    CallbackArg a;
    a.kind = ArgKind::Int;
    a.intValue = v;
    return a;
}
CallbackArg CallbackArg::of(float v) {
    CallbackArg a;
    a.kind = ArgKind::Float;
    a.floatValue = v;
    return a;
}
// A string literal has to be wrapped in std::string: passed bare, it converts to bool ahead of
// std::string and picks of(bool).
CallbackArg CallbackArg::of(std::string v) {
    CallbackArg a;
    a.kind = ArgKind::String;
    a.stringValue = std::move(v);
    return a;
}
CallbackArg CallbackArg::of(ObjectRef v) {
    CallbackArg a;
    a.kind = ArgKind::Object;
    a.objectValue = v;
    return a;
}
CallbackArg CallbackArg::of(std::shared_ptr<Asset> v) {
    CallbackArg a;
    a.kind = ArgKind::Asset;
    a.assetValue = std::move(v);
    return a;
}

// Has to list the same pairs of name and argument kind as InvokeObjectOperation, or check would
// accept entries that invoke cannot run.
bool IsObjectOperation(const std::string& operation, ArgKind arg) {
    return (operation == "SetActive" && arg == ArgKind::Bool) ||
           (operation == "Destroy" && arg == ArgKind::None);
}

bool InvokeObjectOperation(SceneObject& target, const std::string& operation, const CallbackArg& arg) {
    if (operation == "SetActive" && arg.kind == ArgKind::Bool) {
        target.setActive(arg.boolValue);
        return true;
    }
    if (operation == "Destroy" && arg.kind == ArgKind::None) {
        World::instance().destroy(&target);
        return true;
    }
    return false;
}

void CallbackList::add(ObjectRef target, std::string component, std::string operation, CallbackArg arg) {
    entries.push_back({target, std::move(component), std::move(operation), std::move(arg)});
}

std::string CallbackList::check(const CallbackEntry& e) {
    if (e.component.empty()) {
        return IsObjectOperation(e.operation, e.arg.kind)
                   ? std::string()
                   : "objects have no operation " + e.operation + " taking " + ArgKindName(e.arg.kind);
    }
    const TypeInfo* type = TypeRegistry::instance().find(e.component);
    if (!type) return "unknown component type " + e.component;
    const OpInfo* op = type->findOp(e.operation);
    if (!op) return e.component + " has no operation " + e.operation;
    // Kinds have to match exactly, with no conversion: an int 3 for an operation taking a float
    // gives "takes float, not int".
    if (op->arg != e.arg.kind)
        return e.component + "." + e.operation + " takes " + ArgKindName(op->arg) + ", not " +
               ArgKindName(e.arg.kind);
    // A null asset passes and reaches the operation as null.
    if (op->arg == ArgKind::Asset && e.arg.assetValue && op->assetType &&
        !op->assetType().accepts(*e.arg.assetValue))
        return e.component + "." + e.operation + " takes a " + op->assetType().name;
    return {};
}

void CallbackList::invoke() const {
    // Copy first: an entry may change the list it belongs to (a button destroying its own panel).
    // The copy is kept per depth of nested runs and assigned over, names and all.
    NestedList<CallbackEntry> lease;
    std::vector<CallbackEntry>& run = *lease;
    run.assign(entries.begin(), entries.end());
    for (const CallbackEntry& e : run) {
        // Resolved only now because an earlier entry of this run may have destroyed the target.
        SceneObject* target = e.target.get();
        if (!target || target->isDestroyed()) continue;
        if (e.component.empty()) {
            if (!InvokeObjectOperation(*target, e.operation, e.arg))
                ReportUnknownName("callback: objects have no operation " + e.operation);
            continue;
        }
        const TypeInfo* type = TypeRegistry::instance().find(e.component);
        if (!type) {
            ReportUnknownName("callback: no component type is called " + e.component);
            continue;
        }
        Component* c = target->getComponent(*type);
        // The type is known but this object has no such component, so nothing is reported.
        if (!c) continue;
        const OpInfo* op = c->typeInfo().findOp(e.operation);
        // Asset types are not compared here; an asset of another type reaches the operation as
        // null (see ArgValue).
        if (!op || op->arg != e.arg.kind) {
            ReportUnknownName("callback: " + e.component + " on " + target->path() + " cannot run " +
                              e.operation);
            continue;
        }
        op->call(*c, e.arg);
    }
    // Copied so that a listener can add or clear listeners without upsetting this loop.
    const auto listeners = listeners_;
    for (auto& l : listeners)
        l();
}

}  // namespace platform
