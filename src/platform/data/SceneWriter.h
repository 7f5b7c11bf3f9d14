#pragma once

// Writes object trees in the scene-file form, the inverse of the loader: what is written and read
// again gives the same trees. Only values that differ from the defaults are written; references
// into the written trees become paths, references to loaded templates their resource paths.
// Template instances are written out in full.

#include "platform/data/Problem.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {

class SceneObject;

class SceneWriter {
public:
    // Problems: references that cannot be written (to objects outside the trees, assets made in code).
    static nlohmann::ordered_json write(const std::vector<SceneObject*>& roots, Problems* problems = nullptr);
    static std::string writeText(const std::vector<SceneObject*>& roots, Problems* problems = nullptr);
};

}  // namespace platform
