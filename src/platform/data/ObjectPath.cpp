/*
 * Translates between scene objects and slash-separated paths in which a numbered suffix tells
 * siblings of one name apart. Lookups cut the path into segments and pick one child per segment;
 * the way back climbs the parents and counts the earlier siblings of the same name. Both
 * directions skip destroyed objects, so a number means the same in each. The index class answers
 * like the plain search but remembers the children by name, and it refers to the caller's list of
 * roots, which must outlive it.
 */
#include "platform/data/ObjectPath.h"

#include "platform/scene/SceneObject.h"

#include <cctype>

namespace platform {

namespace {

// "Slot[2]" -> ("Slot", 2); "Slot" -> ("Slot", 0).
std::pair<std::string_view, size_t> SplitIndex(std::string_view segment) {
    if (segment.size() < 3 || segment.back() != ']') return {segment, 0};
    size_t open = segment.rfind('[');
    // A suffix needs a name before it and a digit inside, so "[2]" and "Slot[]" stay whole names
    // with index 0.
    if (open == std::string_view::npos || open == 0 || open + 2 > segment.size() - 1) return {segment, 0};
    size_t index = 0;
    for (size_t i = open + 1; i + 1 < segment.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(segment[i]))) return {segment, 0};
        index = index * 10 + static_cast<size_t>(segment[i] - '0');
    }
    return {segment.substr(0, open), index};
}

SceneObject* Pick(const std::vector<SceneObject*>& candidates, std::string_view segment) {
    auto [name, index] = SplitIndex(segment);
    for (SceneObject* o : candidates) {
        if (o->isDestroyed() || o->name() != name) continue;
        // The index counts down over live siblings of that name: for "Slot[2]" two matches are
        // passed and the third is returned.
        if (index == 0) return o;
        --index;
    }
    return nullptr;
}

SceneObject* Walk(SceneObject* from, std::string_view rest) {
    while (from && !rest.empty()) {
        const size_t slash = rest.find('/');
        from = Pick(from->children(), rest.substr(0, slash));
        // A trailing slash leaves an empty rest and ends the walk, so "Lid/" finds the same object
        // as "Lid".
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return from;
}

}  // namespace

std::string ObjectSegmentOf(const SceneObject& o, const std::vector<SceneObject*>& siblings) {
    size_t before = 0;
    for (SceneObject* s : siblings) {
        if (s == &o) break;
        if (!s->isDestroyed() && s->name() == o.name()) ++before;
    }
    return before == 0 ? o.name() : o.name() + "[" + std::to_string(before) + "]";
}

SceneObject* FindObjectPath(const std::vector<SceneObject*>& roots, std::string_view path) {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    SceneObject* root = Pick(roots, path.substr(0, slash));
    return slash == std::string_view::npos ? root : Walk(root, path.substr(slash + 1));
}

SceneObject* FindObjectPathBelow(const SceneObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    return Walk(const_cast<SceneObject*>(&from), path);
}

std::string ObjectPathOf(const SceneObject& object, const std::vector<SceneObject*>& roots) {
    std::string path;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // Only the topmost object has no parent to list its siblings, so it alone is numbered
        // among the roots.
        const std::string segment = ObjectSegmentOf(*o, o->parent() ? o->parent()->children() : roots);
        path = path.empty() ? segment : segment + "/" + path;
    }
    return path;
}

std::string CheckObjectName(std::string_view name) {
    if (name.empty()) return "an object needs a name";
    if (name.find('/') != std::string_view::npos) return "object names cannot contain '/'";
    // SplitIndex shortens just the names that a lookup would read as name and number: "Slot[2]" is
    // refused, "Slot[x]" is allowed.
    if (SplitIndex(name).first.size() != name.size()) return "object names cannot end in [number]";
    return {};
}

const ObjectPathIndex::Names& ObjectPathIndex::namesBelow(const SceneObject* parent) {
    // A null parent is the key for the top level. An entry is filled once and kept, so objects
    // added or renamed later are not seen.
    auto [slot, fresh] = names_.try_emplace(parent);
    if (fresh)
        for (SceneObject* o : parent ? parent->children() : roots_)
            if (!o->isDestroyed()) slot->second[o->name()].push_back(o);
    return slot->second;
}

SceneObject* ObjectPathIndex::find(std::string_view path) {
    if (path.empty()) return nullptr;
    const SceneObject* at = nullptr;
    SceneObject* found = nullptr;
    for (;;) {
        const size_t slash = path.find('/');
        auto [name, index] = SplitIndex(path.substr(0, slash));
        const Names& names = namesBelow(at);
        auto it = names.find(std::string(name));
        if (it == names.end() || index >= it->second.size()) return nullptr;
        found = it->second[index];
        if (slash == std::string_view::npos || slash + 1 == path.size()) return found;
        path = path.substr(slash + 1);
        at = found;
    }
}

}  // namespace platform
