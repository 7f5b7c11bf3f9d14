#pragma once

// A readable dump of an object tree for reports and debugging: every object with its state and
// every declared field of every component, defaults included. References show the target's path in
// its scene, "(gone)" once destroyed.

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

class SceneObject;

struct ObjectDump {
    static nlohmann::ordered_json dump(const SceneObject& root);
    static std::string text(const SceneObject& root);
};

}  // namespace platform
