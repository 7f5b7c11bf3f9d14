/*
 * Builds an ordered JSON tree from a scene object and everything below it, and text from that tree
 * on request. One writer object does the whole walk: it records an object's own state, then its
 * components, then calls itself for the children. Component fields go through the inherited field
 * writing, and the two reference overrides make the targets readable text. Nothing in the scene is
 * changed.
 */
#include "platform/data/ObjectDump.h"

#include "platform/data/JsonText.h"
#include "platform/data/Resources.h"
#include "platform/data/ValueReader.h"
#include "platform/data/ValueWriter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace platform {

using nlohmann::ordered_json;

namespace {

ordered_json Vec3Json(Vec3 v) {
    return ordered_json::array({ShortestDouble(v.x), ShortestDouble(v.y), ShortestDouble(v.z)});
}

class InspectWriter : public ValueWriter {
public:
    InspectWriter() { everyField = true; }

    // Recursion goes as deep as the object tree. Destroyed components are still listed, and the
    // "destroyed" key appears only on those.
    ordered_json object(const SceneObject& o) {
        ordered_json out = ordered_json::object();
        out["name"] = o.name();
        out["path"] = o.path();
        out["active"] = o.activeSelf();
        out["activeInHierarchy"] = o.activeInHierarchy();
        out["layer"] = o.layer();
        out["position"] = Vec3Json(o.localPosition());
        out["rotation"] = EulerJson(o.localRotation());
        out["scale"] = Vec3Json(o.localScale());
        out["worldPosition"] = Vec3Json(o.position());
        ordered_json components = ordered_json::array();
        for (auto& c : o.components()) {
            ordered_json entry = ordered_json::object();
            entry["type"] = c->typeInfo().name;
            entry["enabled"] = c->enabled();
            if (c->isDestroyed()) entry["destroyed"] = true;
            ordered_json fields = ordered_json::object();
            componentFields(*c, fields);
            entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        out["components"] = std::move(components);
        ordered_json children = ordered_json::array();
        for (SceneObject* child : o.children())
            children.push_back(object(*child));
        out["children"] = std::move(children);
        return out;
    }

protected:
    // The topmost parent is found first because a template is known by its root. A root loaded
    // from Templates/Cup gives "template Templates/Cup", and an object below it gets ": " and its
    // own path added. A root the template cache does not know shows its name instead.
    ordered_json objectRef(const SceneObject* target) override {
        if (!target) return "(gone)";
        const SceneObject* top = target;
        while (top->parent())
            top = top->parent();
        if (target->scene() == &World::instance().templates()) {
            const std::string path = Resources::instance().templatePathOf(*top);
            return "template " + (path.empty() ? top->name() : path) +
                   (target == top ? "" : ": " + target->path());
        }
        return target->path();
    }

    ordered_json componentRef(const Component* target, const TypeInfo&) override {
        if (!target) return "(gone)";
        // Reading the reference back as a string works because objectRef returns a string on each
        // of its branches.
        return objectRef(&target->object()).get<std::string>() + " (" + target->typeInfo().name + ")";
    }
};

}  // namespace

ordered_json ObjectDump::dump(const SceneObject& root) {
    return InspectWriter().object(root);
}

std::string ObjectDump::text(const SceneObject& root) {
    return FormatJson(dump(root));
}

}  // namespace platform
