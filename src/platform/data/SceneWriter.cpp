/*
 * Turns live object trees into the ordered JSON of a scene file. One FileWriter serves the whole
 * call: it walks each root depth first, writes an object's own values, then its components, then
 * its children, and supplies through two overrides the written form of references. What counts as
 * inside the file is decided against the full list of roots, so that list must be complete before
 * the first object is written.
 */
#include "platform/data/SceneWriter.h"

#include "platform/data/JsonText.h"
#include "platform/data/ObjectPath.h"
#include "platform/data/Resources.h"
#include "platform/data/ValueReader.h"
#include "platform/data/ValueWriter.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace platform {

using nlohmann::ordered_json;

namespace {

// The shortest decimal form keeps the file readable: 0.1f is written as 0.1, not as
// 0.10000000149011612.
ordered_json Vec3Json(Vec3 v) {
    return ordered_json::array({ShortestDouble(v.x), ShortestDouble(v.y), ShortestDouble(v.z)});
}

class FileWriter : public ValueWriter {
public:
    explicit FileWriter(const std::vector<SceneObject*>& roots) : roots_(roots) {}

    // Recurses into the children after the components. Each nested call sets object_ to the
    // child's path, so component fields written after that would run with the wrong object_.
    ordered_json object(const SceneObject& o) {
        ordered_json out = ordered_json::object();
        out["name"] = o.name();
        object_ = ObjectPathOf(o, roots_);
        if (!o.activeSelf()) out["active"] = false;
        if (o.layer() != 0) out["layer"] = o.layer();
        // The comparisons are exact, so an offset of 0.0001 on one axis still writes the whole
        // vector.
        if (o.localPosition() != Vec3(0)) out["position"] = Vec3Json(o.localPosition());
        if (o.localRotation() != math::kIdentity) out["rotation"] = EulerJson(o.localRotation());
        if (o.localScale() != Vec3(1)) out["scale"] = Vec3Json(o.localScale());
        ordered_json components = ordered_json::array();
        for (auto& c : o.components()) {
            if (c->isDestroyed()) continue;
            ordered_json entry = ordered_json::object();
            entry["component"] = c->typeInfo().name;
            if (!c->enabled()) entry["enabled"] = false;
            ordered_json fields = ordered_json::object();
            componentFields(*c, fields);
            ordered_json taken = ordered_json::object();
            for (auto& [name, value] : fields.items()) {
                // The entry's own keys shadow fields of the same name: those go under "fields".
                if (name == "component" || name == "enabled" || name == "fields")
                    taken[name] = std::move(value);
                else
                    entry[name] = std::move(value);
            }
            // Set after the loop. A field itself named "fields" was moved into taken, so this key
            // cannot overwrite one.
            if (!taken.empty()) entry["fields"] = std::move(taken);
            components.push_back(std::move(entry));
        }
        if (!components.empty()) out["components"] = std::move(components);
        ordered_json children = ordered_json::array();
        for (SceneObject* child : o.children())
            if (!child->isDestroyed()) children.push_back(object(*child));
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

protected:
    const SceneObject* rootOf(const SceneObject& o) const {
        for (SceneObject* root : roots_)
            if (o.isChildOf(*root)) return root;
        return nullptr;
    }

    // Gives a plain path string for a target inside the written trees, an object with "template"
    // for one in a loaded template, and null, after reporting a problem, for the rest.
    ordered_json objectRef(const SceneObject* target) override {
        if (!target) {
            problem("refers to an object that is gone");
            return nullptr;
        }
        if (rootOf(*target)) return ObjectPathOf(*target, roots_);
        // Templates are looked up by their topmost object, so climb there first.
        const SceneObject* top = target;
        while (top->parent())
            top = top->parent();
        const std::string path = Resources::instance().templatePathOf(*top);
        if (path.empty()) {
            problem("refers to " + target->path() + ", outside the written objects");
            return nullptr;
        }
        ordered_json out = ordered_json::object();
        out["template"] = path;
        // The path is relative to the template's top object and is left out when the target is
        // that object.
        if (target != top) out["object"] = ObjectPathOf(*target, {const_cast<SceneObject*>(top)});
        return out;
    }

    // Extends the object reference with "type" and "index" where the object alone would not
    // identify the component.
    ordered_json componentRef(const Component* target, const TypeInfo& declared) override {
        if (!target) {
            problem("refers to a component that is gone");
            return nullptr;
        }
        ordered_json where = objectRef(&target->object());
        // objectRef has already reported why.
        if (where.is_null()) return where;
        const TypeInfo& named = target->typeInfo();
        std::vector<Component*> same;
        target->object().getComponents(named, same);
        // The index counts among the components found for the target's own type: the second of two
        // gets 1, and the first needs no index.
        size_t index = 0;
        while (index < same.size() && same[index] != target)
            ++index;
        if (&named == &declared && index == 0) return where;
        // A path string has no room for more keys, so it is wrapped as "object"; a template
        // reference is already an object and takes them directly.
        ordered_json out = where.is_string() ? ordered_json{{"object", where}} : where;
        if (&named != &declared) out["type"] = named.name;
        if (index > 0) out["index"] = index;
        return out;
    }

private:
    // Held by reference: the list must outlive the writer.
    const std::vector<SceneObject*>& roots_;
};

}  // namespace

ordered_json SceneWriter::write(const std::vector<SceneObject*>& roots, Problems* problems) {
    // Sharing one writer lets a reference from one root's tree into another's become a path.
    FileWriter writer(roots);
    writer.problems = problems;
    ordered_json objects = ordered_json::array();
    for (SceneObject* root : roots)
        objects.push_back(writer.object(*root));
    ordered_json out = ordered_json::object();
    out["objects"] = std::move(objects);
    return out;
}

std::string SceneWriter::writeText(const std::vector<SceneObject*>& roots, Problems* problems) {
    return FormatJson(write(roots, problems));
}

}  // namespace platform
