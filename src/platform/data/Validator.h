#pragma once

// Checks every shipped content file: the build list and every scene, template and level under the
// assets folder (any .json file with "objects"). Files that are not scene files (assets such as
// materials) are checked where scenes use them.

#include "platform/data/Problem.h"

#include <string>

namespace platform {

struct Validator {
    struct Result {
        int files = 0;
        Problems problems;  // each once: the build list and its scenes, then the other files in order
    };
    static Result run(const std::string& assetsFolder);
};

}  // namespace platform
