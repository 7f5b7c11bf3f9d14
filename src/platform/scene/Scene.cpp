/*
 * Resolves a slash-separated path from the roots; where several roots share the first name, one
 * that lacks the rest does not end the search.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/SceneObject.h"

namespace platform {

SceneObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace platform
