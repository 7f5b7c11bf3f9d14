/*
 * Turns the JSON text of a scene or template file into live objects in a target scene, a budgeted
 * slice at a time. Control runs through the stages in step: parse fills a stack with the top-level
 * objects, then buildObject takes them one by one, creates each or copies a template, and
 * applyObject sets its keys and pushes its children. References met on the way wait in pending_
 * until the stack is empty, because they may name objects built later. Mistakes are collected in
 * problems_ while reading goes on where it can, and discardBuilt takes back what was made.
 */
#include "platform/data/SceneReader.h"

#include "platform/data/JsonText.h"
#include "platform/data/ObjectPath.h"
#include "platform/data/Resources.h"
#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace platform {

using nlohmann::json;

namespace {

// Gives the total for progress, so it has to count what step will later pop: the node, its
// children, and the children that overrides add inside an instance. A node that is not an object
// still counts as 1, since it takes a turn on the stack too. An instance with one child and one
// override adding two children gives 4; the objects inside the template are not counted, as they
// arrive in a single copy.
size_t CountObjects(const json& node) {
    size_t n = 1;
    if (!node.is_object()) return n;
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (const json& child : *c)
            n += CountObjects(child);
    if (auto o = node.find("overrides"); o != node.end() && o->is_object())
        for (auto& [path, override] : o->items())
            if (auto c = override.find("children"); c != override.end() && c->is_array())
                for (const json& child : *c)
                    n += CountObjects(child);
    return n;
}

// Needs exactly three numbers. When a later one fails, out already holds the earlier ones, so
// callers use it only after true.
bool ReadVec3(const json& node, Vec3& out) {
    if (!node.is_array() || node.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!ReadFloat(node[i], out[static_cast<int>(i)])) return false;
    return true;
}

}  // namespace

SceneReader::SceneReader(std::string file, std::string text, Scene& target, bool templateFile)
    : file_(std::move(file)),
      text_(std::move(text)),
      target_(target),
      templateFile_(templateFile),
      values_(file_, text_, problems_) {
    // References are queued rather than looked up while fields are read, because the object they
    // name may still be waiting on the stack.
    values_.setReferenceQueue(&pending_);
}

// Built objects are not destroyed here; they stay in the target unless discardBuilt was called
// before.
SceneReader::~SceneReader() = default;

// The extra 1 in the divisor stands for the resolve step and also keeps it from being zero. With 3
// objects, 2 of them built, this gives 2 / 4 = 0.5. Done reads 1 even when problems ended the read
// early and the count never got there.
float SceneReader::progress() const {
    if (stage_ == Stage::Done) return 1.0f;
    return std::min(1.0f, static_cast<float>(done_) / static_cast<float>(total_ + 1));
}

// The budget counts built objects, plus one for resolving; parsing is free and happens whole in
// the first call. With 600 objects and a budget of 250, the calls build 250, 250 and 100, and the
// third also resolves and returns true. True means finished, not free of problems, and a budget of
// 0 does nothing.
bool SceneReader::step(size_t budget) {
    size_t work = 0;
    while (stage_ != Stage::Done && work < budget) {
        switch (stage_) {
            case Stage::Parse:
                parse();
                break;
            case Stage::Build:
                // This change of stage costs no work, so resolving follows in the same call if
                // budget is left. If the last object used it up, resolving waits for the next
                // call.
                if (stack_.empty()) {
                    stage_ = Stage::Resolve;
                    break;
                }
                {
                    // The item is moved out and popped before it is built, because buildObject
                    // pushes children onto the same stack and could reallocate it under a
                    // reference to its back.
                    Item item = std::move(stack_.back());
                    stack_.pop_back();
                    buildObject(item);
                }
                // Counted even when buildObject refused the item, so a bad object still uses up
                // budget and moves progress on.
                ++done_;
                ++work;
                break;
            case Stage::Resolve:
                resolve();
                ++done_;
                ++work;
                stage_ = Stage::Done;
                break;
            case Stage::Done:
                break;
        }
    }
    return stage_ == Stage::Done;
}

void SceneReader::parse() {
    json_ = ParseJsonText(text_, file_, problems_);
    // Done is set first so that each early return below ends the read; only the last line of this
    // method moves on to Build.
    stage_ = Stage::Done;
    if (!json_) return;
    if (!json_->is_object()) {
        values_.problemAt("", "", "a scene file holds an object with \"objects\": [...]");
        return;
    }
    // An unknown key is reported without stopping, so the objects are still read and their
    // problems show up in the same run.
    for (auto& [key, value] : json_->items())
        if (key != "objects")
            values_.problemAt(std::string("/").append(JsonPointerSegment(key)), "", "unknown key " + key);
    auto objects = json_->find("objects");
    if (objects == json_->end() || !objects->is_array()) {
        values_.problemAt("", "", "a scene file holds an object with \"objects\": [...]");
        return;
    }
    if (templateFile_ && objects->size() != 1) {
        values_.problemAt("/objects", "",
                          "a template file holds exactly one object, not " + std::to_string(objects->size()));
        return;
    }
    total_ = 0;
    // Pushed from last to first, so the first object in the file is popped first. The items point
    // into json_, which therefore has to stay unchanged until the stack is empty. Top-level
    // objects start at depth 1.
    for (size_t i = objects->size(); i-- > 0;) {
        stack_.push_back({&(*objects)[i], nullptr, "/objects/" + std::to_string(i), 1});
        total_ += CountObjects((*objects)[i]);
    }
    stage_ = Stage::Build;
}

// A problem equal to one already listed is dropped, so ten instances handing back the same
// template problem leave one entry.
void SceneReader::merge(const Problems& more) {
    for (const Problem& p : more)
        if (std::find(problems_.begin(), problems_.end(), p) == problems_.end()) problems_.push_back(p);
}

// Names are read at the time of the call, so an object copied from a template shows its new name
// once an override has changed it. If "Room/Robot" is kept and the object is Hand below Arm in
// that copy, the walk collects "Arm/Hand" and returns "Room/Robot/Arm/Hand".
std::string SceneReader::pathOf(const SceneObject& object) const {
    // Objects copied from a template have no path kept: walk up to the nearest one built here.
    std::string below;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (auto it = paths_.find(o); it != paths_.end())
            return below.empty() ? it->second : it->second + "/" + below;
        const std::string segment = ObjectSegmentOf(*o, o->parent() ? o->parent()->children() : roots_);
        below = below.empty() ? segment : segment + "/" + below;
    }
    // Reached when neither the object nor an ancestor has a kept path; below then runs all the way
    // from the top object.
    return below;
}

// Fixes the path of a newly built object, telling siblings of the same name apart by a number. The
// first "Crate" under a parent stays "Crate", the next becomes "Crate[1]", the third "Crate[2]".
// The object must already have its final name and be in its parent's children or in roots_.
void SceneReader::remember(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    auto [counts, fresh] = names_.try_emplace(parent);
    // Only the first call for a parent scans its children, which picks up siblings that came with
    // a template copy. Later calls just raise the count, so a long list of children is not
    // rescanned for each one. The object itself is left out because it is already in the list.
    // Top-level objects share the null parent.
    if (fresh)
        for (const SceneObject* o : parent ? parent->children() : roots_)
            if (o != &object && !o->isDestroyed()) ++counts->second[o->name()];
    size_t& before = counts->second[object.name()];
    const std::string segment =
        before == 0 ? object.name() : object.name() + "[" + std::to_string(before) + "]";
    ++before;
    paths_[&object] = parent ? pathOf(*parent) + "/" + segment : segment;
}

// Returns the template's own root, not a copy, so a caller that wants to change it must copy it
// first. The site is the place in this file that asked for the template, and the messages below
// are reported there.
SceneObject* SceneReader::instanceTemplate(const std::string& path, const ReadSite& site) {
    Resources& resources = Resources::instance();
    Problems found;
    TemplateStatus status = TemplateStatus::Loaded;
    SceneObject* root = resources.loadTemplate(path, found, status);
    // Merged before the switch, so the template's own problems are listed ahead of the message
    // about the place that uses it.
    merge(found);
    switch (status) {
        case TemplateStatus::Loaded:
            break;
        case TemplateStatus::Missing:
            values_.problem(site,
                            "template not found: " + path + " (no file " + path + ".json in the assets)");
            break;
        case TemplateStatus::BadPath:
            values_.problem(site, "template not found: " + path + ": " + Resources::checkPath(path));
            break;
        case TemplateStatus::Broken:
            values_.problem(site, "template " + path + " has errors");
            break;
        // If the templates being loaded are A and B, and B asks for A again, the message ends in
        // "A -> B -> A".
        case TemplateStatus::Cycle: {
            std::string chain;
            for (const std::string& t : resources.templatesLoading())
                chain += t + " -> ";
            values_.problem(site, "cycle of template instances: " + chain + path);
            break;
        }
    }
    return root;
}

// Checks the name and template before anything is created, so a refused node leaves no half-made
// object behind. Its children are never pushed and are skipped with it, while its siblings still
// get their turn.
void SceneReader::buildObject(const Item& item) {
    const json& node = *item.node;
    const std::string parentPath = item.parent ? pathOf(*item.parent) : std::string();
    // Depth counts nesting in the file, with 1 at the top, so a depth of exactly kMaxObjectDepth
    // is still built. The levels inside a copied template are not counted.
    if (item.depth > kMaxObjectDepth) {
        values_.problemAt(item.pointer, parentPath,
                          "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return;
    }
    if (!node.is_object()) {
        values_.problemAt(item.pointer, parentPath,
                          "an object is written {\"name\": ...}, not " + DescribeJson(node));
        return;
    }
    World& world = World::instance();
    // Only a top-level object is given the scene; a child is placed by its parent alone.
    Scene* scene = item.parent ? nullptr : &target_;
    SceneObject* object = nullptr;
    std::string templatePath;

    auto name = node.find("name");
    std::string nameText;
    if (name != node.end()) {
        if (!name->is_string()) {
            values_.problemAt(item.pointer + "/name", parentPath,
                              "wrong value type: a name is a string, not " + DescribeJson(*name));
            return;
        }
        nameText = name->get<std::string>();
        if (std::string why = CheckObjectName(nameText); !why.empty()) {
            values_.problemAt(item.pointer + "/name", parentPath, why + ": \"" + nameText + "\"");
            return;
        }
    }
    auto tmpl = node.find("template");
    if (nameText.empty() && tmpl != node.end() && tmpl->is_string()) {
        // An instance without a name of its own is called after its template.
        const std::string& t = tmpl->get_ref<const std::string&>();
        // "Props/Lamp" gives "Lamp". Without a slash, rfind returns npos and adding 1 wraps to 0,
        // so the whole text is taken. In this case the name only serves ownPath in the messages
        // below.
        nameText = t.substr(t.rfind('/') + 1);
    }
    const std::string ownPath = parentPath.empty() ? nameText : parentPath + "/" + nameText;

    if (tmpl != node.end()) {
        const ReadSite site{ownPath, "", item.pointer + "/template"};
        if (!tmpl->is_string()) {
            values_.problem(site,
                            "wrong value type: a template is given by its path, not " + DescribeJson(*tmpl));
            return;
        }
        templatePath = tmpl->get<std::string>();
        SceneObject* original = instanceTemplate(templatePath, site);
        if (!original) return;
        // The keys of this node are then applied to the copy, which leaves the template's own
        // object as it was loaded.
        object = world.copyInto(*original, scene, item.parent);
    } else {
        if (name == node.end()) {
            values_.problemAt(item.pointer, parentPath, "an object needs a name");
            return;
        }
        object = world.createObjectIn(scene, nameText, item.parent);
    }
    // Has to come before applyObject: remember and pathOf number top-level objects by this list,
    // and discardBuilt can only destroy what is in it.
    if (!item.parent) roots_.push_back(object);
    applyObject(*object, node, item.pointer, tmpl != node.end() ? Mode::Instance : Mode::Plain, templatePath,
                item.depth);
}

// Serves three modes. Plain is a new object, Instance a fresh template copy that may also have
// "overrides", and Override an object inside such a copy, where "template" and "overrides" count
// as unknown keys. A wrong value is reported and leaves that property alone, and the remaining
// keys are still applied.
void SceneReader::applyObject(SceneObject& object, const json& node, const std::string& pointer, Mode mode,
                              const std::string& templatePath, size_t depth) {
    if (!node.is_object()) {
        values_.problemAt(pointer, pathOf(object),
                          "an override is an object of keys, not " + DescribeJson(node));
        return;
    }
    // The name first: the object's path in later messages depends on it.
    if (auto name = node.find("name"); name != node.end() && mode == Mode::Override) {
        // An override's name has not been checked yet, unlike that of an instance, which
        // buildObject checked before copying.
        const std::string why =
            name->is_string() ? CheckObjectName(name->get<std::string>()) : "a name is a string";
        if (why.empty())
            object.setName(name->get<std::string>());
        else
            values_.problemAt(pointer + "/name", pathOf(object), why);
    } else if (name != node.end() && mode == Mode::Instance) {
        object.setName(name->get<std::string>());
    }
    // Objects reached by an override came with the copy, so they are not remembered and pathOf
    // works out their path when asked.
    if (mode != Mode::Override) remember(object);
    const std::string path = pathOf(object);
    const json* children = nullptr;
    for (auto& [key, value] : node.items()) {
        const ReadSite site{path, key, pointer + "/" + JsonPointerSegment(key)};
        auto wrong = [&](const std::string& expected) {
            // A number can be of the right type and still not fit a float. For these three keys
            // such a value gets the overflow text instead of a misleading complaint about its
            // type.
            const bool floats = key == "position" || key == "rotation" || key == "scale";
            if (std::string why = floats ? FloatOverflow(value) : std::string(); !why.empty())
                return values_.problem(site, std::move(why));
            values_.problem(site, "wrong value type: expected " + expected + ", got " + DescribeJson(value));
        };
        if (key == "name" || (key == "template" && mode == Mode::Instance)) continue;
        if (key == "active") {
            if (value.is_boolean())
                object.setActive(value.get<bool>());
            else
                wrong("true or false");
        } else if (key == "layer") {
            // Compared as 64 bits before narrowing to int; otherwise 4294967297 could be cut down
            // to 1 and pass as a layer.
            if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 31)
                object.setLayer(value.get<int>());
            else
                wrong("a layer 0..31");
        } else if (key == "position") {
            Vec3 p;
            if (ReadVec3(value, p))
                object.setLocalPosition(p);
            else
                wrong("[x, y, z]");
        } else if (key == "rotation") {
            Vec3 euler;
            if (ReadVec3(value, euler))
                object.setLocalRotation(math::Euler(euler));
            else
                wrong("Euler angles [x, y, z] in degrees");
        } else if (key == "scale") {
            Vec3 s;
            float uniform;
            // A single number scales all three axes alike: 2 gives 2, 2, 2.
            if (ReadFloat(value, uniform))
                object.setLocalScale(Vec3(uniform));
            else if (ReadVec3(value, s))
                object.setLocalScale(s);
            else
                wrong("[x, y, z] or one number");
        } else if (key == "components") {
            // Only copies already carry components from a template, so only there can an entry
            // change an existing one; a plain object gets a new component for each entry.
            readComponents(object, value, site.pointer, mode != Mode::Plain);
        } else if (key == "children") {
            if (value.is_array())
                children = &value;
            else
                wrong("a list of objects");
        } else if (key == "overrides" && mode == Mode::Instance) {
            if (!value.is_object()) {
                wrong("an object of paths inside the instance");
                continue;
            }
            for (auto& [below, override] : value.items()) {
                // The search sees only what came with the template, because children added by this
                // node or by other overrides are still waiting on the stack.
                SceneObject* target = FindObjectPathBelow(object, below);
                const std::string at = site.pointer + "/" + JsonPointerSegment(below);
                if (!target) {
                    values_.problemAt(at, path,
                                      "no object \"" + below + "\" inside the instance of " + templatePath);
                    continue;
                }
                // This recursion goes one level deep, since Override mode does not accept
                // "overrides" itself.
                applyObject(*target, override, at, Mode::Override, templatePath, depth + 1);
            }
        } else {
            values_.problem(site, "unknown key " + key);
        }
    }
    // Pushed after the overrides have pushed theirs, so this object's own children are popped and
    // built first.
    if (children) pushChildren(object, *children, pointer + "/children", depth + 1);
}

// Pushing in reverse makes the build depth first and in file order: with A holding A1 and A2,
// followed by B, the order is A, A1, A2, B. The parent must stay alive until its children have
// been popped.
void SceneReader::pushChildren(SceneObject& parent, const json& list, const std::string& pointer,
                               size_t depth) {
    for (size_t i = list.size(); i-- > 0;)
        stack_.push_back({&list[i], &parent, pointer + "/" + std::to_string(i), depth});
}

// Works through the entries in order; a bad entry is reported and skipped, and the ones after it
// are still read.
void SceneReader::readComponents(SceneObject& object, const json& list, const std::string& pointer,
                                 bool matchExisting) {
    const std::string path = pathOf(object);
    if (!list.is_array()) {
        values_.problem({path, "components", pointer},
                        "wrong value type: expected a list of components, got " + DescribeJson(list));
        return;
    }
    // Holds, for each type, how many entries of it have been seen so far.
    std::vector<std::pair<const TypeInfo*, size_t>> used;
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = pointer + "/" + std::to_string(i);
        if (!entry.is_object()) {
            values_.problemAt(at, path,
                              "a component is written {\"component\": ...}, not " + DescribeJson(entry));
            continue;
        }
        auto typeName = entry.find("component");
        if (typeName == entry.end() || !typeName->is_string()) {
            values_.problemAt(at, path, "a component needs its type: {\"component\": \"TypeName\", ...}");
            continue;
        }
        const std::string name = typeName->get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(name);
        if (!type) {
            values_.problemAt(at + "/component", path, "unknown component type " + name);
            continue;
        }
        Component* component = nullptr;
        if (matchExisting) {
            // The n-th entry of a type overrides the n-th component of exactly that type.
            auto slot = std::find_if(used.begin(), used.end(), [&](auto& u) { return u.first == type; });
            // If the template has two components of a type and the file lists three entries, the
            // first two change the existing ones and the third finds none and is added.
            if (slot == used.end()) slot = used.insert(used.end(), {type, 0});
            size_t seen = 0;
            for (auto& c : object.components()) {
                // The type must be the very same, so a derived component is not taken for its
                // base. Destroyed ones are passed over and do not shift the count.
                if (&c->typeInfo() != type || c->isDestroyed()) continue;
                if (seen++ == slot->second) {
                    component = c.get();
                    break;
                }
            }
            // Raised even when nothing matched. The component added below then counts as used, and
            // the next entry of the type does not overwrite it.
            ++slot->second;
        }
        if (!component) {
            if (!type->create) {
                values_.problemAt(at + "/component", path, name + " cannot be added: it is abstract");
                continue;
            }
            component = object.addComponent(*type);
        }
        const ReadSite site{path, name, at};
        auto readField = [&](const std::string& key, const json& value, const std::string& pointerAt) {
            const FieldInfo* field = type->findField(key);
            ReadSite fieldSite{path, name + "." + key, pointerAt};
            if (!field) {
                values_.problem(fieldSite, "unknown field: " + name + " has no field " + key);
                return;
            }
            // The value is written straight into the component's memory. That fits because the
            // component was either matched by exact type or created from this same type.
            values_.read(*field->type, value, field->address(static_cast<void*>(component)), fieldSite);
        };
        for (auto& [key, value] : entry.items()) {
            const std::string at = site.pointer + "/" + JsonPointerSegment(key);
            if (key == "component") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    component->setEnabled(value.get<bool>());
                else
                    values_.problem(site.member(key),
                                    "wrong value type: expected true or false, got " + DescribeJson(value));
            } else if (key == "fields") {
                // Fields whose names are taken by the keys of the entry itself.
                if (!value.is_object()) {
                    values_.problem(site.member(key), "wrong value type: expected an object of fields, got " +
                                                          DescribeJson(value));
                    continue;
                }
                // Names are looked up here without special cases, so a field called "enabled",
                // "component" or "fields" can be set this way.
                for (auto& [inner, innerValue] : value.items())
                    readField(inner, innerValue, at + "/" + JsonPointerSegment(inner));
            } else {
                readField(key, value, at);
            }
        }
    }
}

// Finds the object a reference names, in this file or in a template, or reports why not and
// returns null. It needs lookup_, so it works only while resolve runs. For a component reference,
// the type and index written in the node are handed back through the two pointers, which keep the
// caller's values when those keys are absent.
SceneObject* SceneReader::resolveObject(const json& node, const ReadSite& site, bool component,
                                        const TypeInfo** componentType, size_t* componentIndex) {
    const char* form = component ? "a path, {\"object\": path, \"type\": T} or {\"template\": path}"
                                 : "a path or {\"template\": path}";
    if (node.is_string()) {
        const std::string& path = node.get_ref<const std::string&>();
        SceneObject* found = lookup_->find(path);
        if (!found) values_.problem(site, "unresolved reference: no object \"" + path + "\" in " + file_);
        return found;
    }
    if (!node.is_object()) {
        values_.problem(
            site, std::string("wrong value type: a reference is ") + form + ", not " + DescribeJson(node));
        return nullptr;
    }
    std::string objectPath, templatePath;
    // Cleared instead of returning at once, so each wrong key in the reference is reported before
    // giving up.
    bool fine = true;
    for (auto& [key, value] : node.items()) {
        if (key == "object" || key == "template") {
            if (!value.is_string()) {
                values_.problem(site.member(key),
                                "wrong value type: expected a path, got " + DescribeJson(value));
                fine = false;
            } else {
                (key == "object" ? objectPath : templatePath) = value.get<std::string>();
            }
        } else if (component && key == "type") {
            // A written type may only narrow the declared one: it must be that type or derived
            // from it. It then replaces the caller's type, so the component search looks for the
            // narrower one.
            const TypeInfo* t =
                value.is_string() ? TypeRegistry::instance().find(value.get<std::string>()) : nullptr;
            if (!t) {
                values_.problem(site.member(key), "unknown component type " + DescribeJson(value));
                fine = false;
            } else if (componentType && *componentType && !t->isA(**componentType)) {
                values_.problem(site.member(key), t->name + " is not a " + (*componentType)->name);
                fine = false;
            } else if (componentType) {
                *componentType = t;
            }
        } else if (component && key == "index") {
            // The parser stores whole numbers from 0 up as unsigned, so -1 and 1.5 are both
            // refused here.
            if (!value.is_number_unsigned()) {
                values_.problem(site.member(key),
                                "wrong value type: expected a number from 0, got " + DescribeJson(value));
                fine = false;
            } else if (componentIndex) {
                *componentIndex = value.get<size_t>();
            }
        } else {
            values_.problem(site.member(key),
                            std::string("unknown key ") + key + " in a reference: it is " + form);
            fine = false;
        }
    }
    if (!fine) return nullptr;
    // Without a template the path is looked up among the objects of this file. With one, the path
    // is searched inside the template, and leaving it out means the template's root.
    if (templatePath.empty()) {
        if (objectPath.empty()) {
            values_.problem(site, std::string("a reference is ") + form);
            return nullptr;
        }
        SceneObject* found = lookup_->find(objectPath);
        if (!found)
            values_.problem(site, "unresolved reference: no object \"" + objectPath + "\" in " + file_);
        return found;
    }
    // Such a reference points at the loaded template itself, not at an instance of it in the
    // scene.
    SceneObject* root = instanceTemplate(templatePath, site);
    if (!root || objectPath.empty()) return root;
    SceneObject* found = FindObjectPath({root}, objectPath);
    if (!found)
        values_.problem(site,
                        "unresolved reference: no object \"" + objectPath + "\" in template " + templatePath);
    return found;
}

// Runs once, after the last object is built, so a reference can point forward in the file and one
// index over the finished roots serves them all.
void SceneReader::resolve() {
    lookup_ = std::make_unique<ObjectPathIndex>(roots_);
    // Each entry keeps the address where its handle goes, so the memory it points to must not move
    // or be freed between reading the field and this loop. A reference that fails is reported and
    // its address is not written.
    for (const PendingReference& p : pending_) {
        switch (p.kind) {
            case PendingReference::Kind::Object:
                if (SceneObject* o = resolveObject(*p.node, p.site, false, nullptr, nullptr))
                    p.type->setHandle(p.address, o->handle());
                break;
            case PendingReference::Kind::Component: {
                const TypeInfo* type = &p.type->componentType();
                // Kept because resolveObject may replace type with a narrower one. Only the assert
                // uses it, hence the mark for builds that leave the assert out.
                [[maybe_unused]] const TypeInfo* declared = type;
                size_t index = 0;
                SceneObject* o = resolveObject(*p.node, p.site, true, &type, &index);
                if (!o) break;
                std::vector<Component*> found;
                o->getComponents(*type, found);
                // The index counts from 0 among the components found and is 0 when not written,
                // which picks the first. Index 2 with two found is reported as "only 2".
                if (index >= found.size()) {
                    values_.problem(p.site, "unresolved reference: " + o->path() + " has " +
                                                (found.empty() ? "no " + type->name
                                                               : "only " + std::to_string(found.size()) +
                                                                     " " + type->name));
                    break;
                }
                ORBIT_ASSERT(found[index]->typeInfo().isA(*declared),
                             "component reference of the wrong type");
                p.type->setHandle(p.address, found[index]->handle());
                break;
            }
            case PendingReference::Kind::CallbackTarget: {
                auto& entry = *static_cast<CallbackEntry*>(p.address);
                SceneObject* o = resolveObject(*p.node, p.site, false, nullptr, nullptr);
                if (!o) break;
                // Set before the component check, so the entry keeps its target even when the
                // component turns out to be missing and is reported.
                entry.target = o->ref();
                if (entry.component.empty()) break;
                const TypeInfo* type = TypeRegistry::instance().find(entry.component);
                if (type && !o->getComponent(*type))
                    values_.problem(p.site, "the target " + o->path() + " has no " + entry.component);
                break;
            }
        }
    }
    pending_.clear();
    lookup_.reset();
}

// Takes back the objects built so far, for a read that is given up. The problems stay readable,
// and the stage is not reset, so the reader cannot be used to start over.
void SceneReader::discardBuilt() {
    World& world = World::instance();
    for (SceneObject* root : roots_)
        world.destroy(root);
    roots_.clear();
    stack_.clear();
    pending_.clear();
    // These maps are keyed by object address. Left filled, they could give a later object at a
    // reused address the path of a destroyed one.
    paths_.clear();
    names_.clear();
    // Not limited to this reader: it takes no list, so other objects in the world waiting to be
    // destroyed go as well.
    world.flushDestroyed();
}

}  // namespace platform
