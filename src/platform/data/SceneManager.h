#pragma once

// Scenes by name or by build index, from the build list assets/Scenes.json:
//   { "scenes": ["Scenes/Loading", "Scenes/Game"] }
// Index 0 opens first; a scene's name is the last part of its path ("Game").
//
// A background load builds the scene into a scene that is not running yet, a slice of objects per
// frame at the end of the frame. Its progress climbs to 0.9 and stops there while activation is held
// back; once allowed, the scene replaces the running one at the end of a frame, progress reads 1 and
// the load is done. The game clock keeps running throughout.

#include "platform/data/Problem.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class SceneReader;

class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& sceneName() const { return name_; }
    const Problems& problems() const { return problems_; }

private:
    friend class SceneManager;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowActivation_ = true;
    Problems problems_;
    Scene* scene_ = nullptr;
    uint64_t epoch_ = 0;
    std::unique_ptr<SceneReader> reader_;
};

class SceneManager {
public:
    static SceneManager& instance();
    static constexpr size_t kDefaultObjectsPerFrame = 250;
    ~SceneManager();

    // Reads the build list; without the file the list is empty.
    bool loadBuildList(const std::string& file, Problems& problems);
    // The line of the build list's entry for a scene, 0 when it was set otherwise.
    int buildListLine(int buildIndex) const;
    // The text of a scene file, as a load reads it; none, with why, for a folder, a missing or an
    // unreadable file.
    static std::optional<std::string> readScene(std::string_view path, std::string& error);
    void setBuildList(std::vector<std::string> paths);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    // The resource path of a scene given by name, path or build index; none when unknown.
    std::optional<std::string> pathOf(std::string_view nameOrPath) const;
    std::optional<std::string> pathOf(int buildIndex) const;
    int buildIndexOf(std::string_view path) const;

    // Builds the scene now and makes it the running one. False, with every problem, when it cannot
    // be loaded; the running scene then stays as it was.
    bool loadNow(std::string_view nameOrPath, Problems& problems);
    bool loadNow(int buildIndex, Problems& problems);

    // Starts a background load. A scene that is unknown or has errors fails: its problems are
    // logged, the running scene stays, and the load never reports done.
    std::shared_ptr<SceneLoad> loadAsync(std::string_view nameOrPath);
    std::shared_ptr<SceneLoad> loadAsync(int buildIndex);

    // Objects built per frame by background loads (their progress counts objects).
    void setObjectsPerFrame(size_t count) { objectsPerFrame_ = count == 0 ? 1 : count; }
    size_t objectsPerFrame() const { return objectsPerFrame_; }

    // The end-of-frame step: builds a slice, activates what is ready and allowed.
    void endOfFrame();
    // Drops every load in flight (the scenes they were building are discarded).
    void cancelAll();

private:
    SceneManager();
    std::shared_ptr<SceneLoad> start(std::string path, int buildIndex);
    void fail(SceneLoad& load, bool report);

    std::vector<std::string> buildList_;
    std::vector<int> buildLines_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    size_t objectsPerFrame_ = kDefaultObjectsPerFrame;
    int hook_ = 0;
};

}  // namespace platform
