#pragma once

// Paths of objects inside a content file: names joined by "/", the first naming a top-level object.
// Among siblings of the same name, "Slot[2]" is the third one; plain "Slot" the first.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

SceneObject* FindObjectPath(const std::vector<SceneObject*>& roots, std::string_view path);
// Below `from`: "Lid/Top" names a child of a child of `from`.
SceneObject* FindObjectPathBelow(const SceneObject& from, std::string_view path);
// The path of `object` from the top of its tree (whichever root it hangs under).
std::string ObjectPathOf(const SceneObject& object, const std::vector<SceneObject*>& roots);
// Why a name cannot appear in paths, or empty when it can.
std::string CheckObjectName(std::string_view name);

}  // namespace platform
