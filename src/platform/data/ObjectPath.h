#pragma once

// Paths of objects inside a content file: names joined by "/", the first naming a top-level object.
// Among siblings of the same name, "Slot[2]" is the third one; plain "Slot" the first.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class SceneObject;

SceneObject* FindObjectPath(const std::vector<SceneObject*>& roots, std::string_view path);
// Below `from`: "Lid/Top" names a child of a child of `from`.
SceneObject* FindObjectPathBelow(const SceneObject& from, std::string_view path);
// The path of `object` from the top of its tree (whichever root it hangs under).
std::string ObjectPathOf(const SceneObject& object, const std::vector<SceneObject*>& roots);
// The last part of the path of `object` among its `siblings`: "Slot" or "Slot[2]".
std::string ObjectSegmentOf(const SceneObject& object, const std::vector<SceneObject*>& siblings);
// Why a name cannot appear in paths, or empty when it can.
std::string CheckObjectName(std::string_view name);

// Finds paths in a tree that does not change while it is asked, each lookup in the length of the
// path: the children of an object are indexed by name the first time a path passes through it.
class ObjectPathIndex {
public:
    explicit ObjectPathIndex(const std::vector<SceneObject*>& roots) : roots_(roots) {}
    SceneObject* find(std::string_view path);

private:
    using Names = std::unordered_map<std::string, std::vector<SceneObject*>>;
    const Names& namesBelow(const SceneObject* parent);

    const std::vector<SceneObject*>& roots_;
    std::unordered_map<const SceneObject*, Names> names_;
};

}  // namespace platform
