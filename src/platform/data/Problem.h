#pragma once

// Something wrong with a content file, located as precisely as the loader can:
//   Scenes/Demo.json:14: Room/Lamp: Light.Intensity: expected float, got "bright"

#include <string>
#include <vector>

namespace platform {

struct Problem {
    std::string file;    // under assets/: "Scenes/Demo.json"
    int line = 0;        // 0 when unknown
    std::string object;  // object path inside the file: "Room/Lamp"
    std::string field;   // "Light.Intensity", "Timer.Items[2].Target"
    std::string message;

    std::string text() const;
    bool operator==(const Problem&) const = default;
};

using Problems = std::vector<Problem>;

// Every problem on its own line.
std::string ProblemsText(const Problems& problems);

}  // namespace platform
