#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

// A set of root objects: the running scene, the template store, or a scene loading in the background.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLive() const { return live_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Room for this many roots, for objects known to be let go to the top of the scene in play.
    void reserveRoots(size_t count) { roots_.reserve(count); }
    // An object by path from a root: "Root/Child/Leaf".
    SceneObject* find(std::string_view path) const;
    double liveSince() const { return liveSince_; }  // game clock when it became the running scene

private:
    friend class World;
    friend class SceneObject;

    std::string name_;
    int buildIndex_ = -1;
    bool live_ = false;
    double liveSince_ = 0;
    std::vector<SceneObject*> roots_;
};

}  // namespace platform
