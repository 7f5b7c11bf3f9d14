/*
 * Loads scenes by name, path or build index, either within one call or spread over frames. Both
 * ways go through start, which reads the file and pairs a new scene with a reader, and end in
 * activateScene or in fail. Background loads wait in a queue that the end-of-frame hook works off
 * from the front, a slice per frame. Each load remembers the world epoch it began in, because
 * clearing the world frees the scene it points to.
 */
#include "platform/data/SceneManager.h"

#include "platform/app/App.h"
#include "platform/data/JsonText.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneReader.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"
#include "platform/time/FrameLoop.h"

#include <algorithm>
#include <filesystem>

namespace platform {

namespace {

// While activation is held back a load reports this, as "ready".
constexpr float kReady = 0.9f;

// "Levels/MelonDock" gives "MelonDock"; a path without a slash is its own name.
std::string NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

SceneManager& SceneManager::instance() {
    static SceneManager manager;
    return manager;
}

SceneManager::SceneManager() {
    // Before the preference commit at the end of the frame: what the switch writes is saved with it.
    hook_ = FrameLoop::instance().addHook(
        FramePhase::EndOfFrame, [this] { endOfFrame(); }, -100);
}

SceneManager::~SceneManager() = default;

// The old list is gone even when reading fails. A missing file counts as an empty list and
// succeeds. Bad entries are reported and left out while the good ones stay, so build indices count
// accepted entries: if scenes[1] is bad, scenes[2] gets index 1.
bool SceneManager::loadBuildList(const std::string& file, Problems& problems) {
    buildList_.clear();
    buildLines_.clear();
    auto text = Files::readText(file);
    if (!text) return true;
    const std::string name = "Scenes.json";
    // The caller's list may already hold problems, so success is judged by whether it grew.
    const size_t before = problems.size();
    auto json = ParseJsonText(*text, name, problems);
    if (!json) return false;
    auto scenes = json->is_object() ? json->find("scenes") : json->end();
    if (!json->is_object() || scenes == json->end() || !scenes->is_array()) {
        problems.push_back(
            {name, 1, "", "", "the build list is written {\"scenes\": [\"Scenes/Name\", ...]}"});
        return false;
    }
    const JsonLines lines(*text);
    for (size_t i = 0; i < scenes->size(); ++i) {
        const auto& entry = (*scenes)[i];
        const int line = lines.lineOf("/scenes/" + std::to_string(i));
        if (!entry.is_string() || !Resources::checkPath(entry.get<std::string>()).empty()) {
            problems.push_back({name, line, "", "scenes[" + std::to_string(i) + "]",
                                "not a scene path: " + DescribeJson(entry)});
            continue;
        }
        buildList_.push_back(entry.get<std::string>());
        // Grows together with buildList_, so that one build index fits both.
        buildLines_.push_back(line);
    }
    return problems.size() == before;
}

void SceneManager::setBuildList(std::vector<std::string> paths) {
    buildList_ = std::move(paths);
    buildLines_.assign(buildList_.size(), 0);
}

int SceneManager::buildListLine(int buildIndex) const {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildLines_.size()) return 0;
    return buildLines_[static_cast<size_t>(buildIndex)];
}

std::optional<std::string> SceneManager::readScene(std::string_view path, std::string& error) {
    const std::string name = std::string(path) + ".json";
    const std::string file = Resources::instance().fileOf(path);
    std::error_code ec;
    // The error_code form does not throw, and it follows links, so a link to a regular file is
    // accepted.
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::directory) {
        error = name + " is a folder, not a scene file";
        return std::nullopt;
    }
    // A file that is not there may set the error code too; testing the type as well leaves that
    // case to its own message below.
    if (ec && status.type() == std::filesystem::file_type::none) {
        error = "cannot read " + name + ": " + ec.message();
        return std::nullopt;
    }
    if (status.type() == std::filesystem::file_type::not_found) {
        error = "no file " + name + " in the assets";
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        // Opening a FIFO or a device would wait on it.
        error = name + " is not a regular file";
        return std::nullopt;
    }
    return Files::readText(file, &error);
}

std::optional<std::string> SceneManager::pathOf(std::string_view nameOrPath) const {
    // The first match in list order wins: with "A/Demo" before "B/Demo", "Demo" opens "A/Demo" and
    // the other needs its full path.
    for (const std::string& path : buildList_)
        if (path == nameOrPath || NameOf(path) == nameOrPath) return path;
    // Scenes outside the build list open by their path.
    if (Resources::checkPath(nameOrPath).empty() && Files::exists(Resources::instance().fileOf(nameOrPath)))
        return std::string(nameOrPath);
    return std::nullopt;
}

std::optional<std::string> SceneManager::pathOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return std::nullopt;
    return buildList_[static_cast<size_t>(buildIndex)];
}

int SceneManager::buildIndexOf(std::string_view path) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), path);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// Does not return null. A load without a reader is one whose file could not be read; its problems
// are filled in, and the caller still has to pass it to fail.
std::shared_ptr<SceneLoad> SceneManager::start(std::string path, int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->path_ = std::move(path);
    load->name_ = NameOf(load->path_);
    load->buildIndex_ = buildIndex;
    // Compared with the world's epoch later to tell whether scene_ still points to a living scene.
    load->epoch_ = World::instance().epoch();
    std::string error;
    auto text = readScene(load->path_, error);
    if (!text) {
        // A scene of the build list is named where the list names it.
        if (buildIndex >= 0)
            load->problems_.push_back({"Scenes.json", buildListLine(buildIndex), "", "scenes", error});
        else
            load->problems_.push_back({load->path_ + ".json", 0, "", "", error});
        return load;
    }
    load->scene_ = &World::instance().createScene(load->name_, buildIndex);
    load->reader_ =
        std::make_unique<SceneReader>(load->path_ + ".json", std::move(*text), *load->scene_, false);
    return load;
}

// Builds the whole scene before activating it, so a scene that fails to load is never switched to.
bool SceneManager::loadNow(std::string_view nameOrPath, Problems& problems) {
    auto path = pathOf(nameOrPath);
    if (!path) {
        std::string known;
        for (const std::string& p : buildList_)
            known += (known.empty() ? "" : ", ") + NameOf(p);
        problems.push_back(
            {"Scenes.json", 0, "", "",
             "no scene " + std::string(nameOrPath) + (known.empty() ? "" : " (scenes: " + known + ")")});
        return false;
    }
    auto load = start(*path, buildIndexOf(*path));
    if (load->reader_) load->reader_->readAll();
    if (!load->reader_ || !load->reader_->ok()) {
        // Not reported to the log, because the problems are handed to the caller here.
        fail(*load, false);
        problems.insert(problems.end(), load->problems_.begin(), load->problems_.end());
        return false;
    }
    World::instance().activateScene(*load->scene_);
    return true;
}

bool SceneManager::loadNow(int buildIndex, Problems& problems) {
    auto path = pathOf(buildIndex);
    if (!path) {
        problems.push_back({"Scenes.json", 0, "", "",
                            "no scene at build index " + std::to_string(buildIndex) + " (the list has " +
                                std::to_string(sceneCount()) + ")"});
        return false;
    }
    return loadNow(*path, problems);
}

// The caller gets a load in any case; when the scene is unknown or unreadable it is already marked
// as failed.
std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view nameOrPath) {
    auto path = pathOf(nameOrPath);
    if (!path) {
        auto load = std::make_shared<SceneLoad>();
        load->name_ = std::string(nameOrPath);
        load->problems_.push_back({"Scenes.json", 0, "", "", "no scene " + std::string(nameOrPath)});
        fail(*load, true);
        return load;
    }
    auto load = start(*path, buildIndexOf(*path));
    // Only loads with a reader enter the queue, which endOfFrame relies on when it uses the reader
    // unchecked.
    if (!load->reader_)
        fail(*load, true);
    else
        loads_.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(int buildIndex) {
    auto path = pathOf(buildIndex);
    if (!path) {
        auto load = std::make_shared<SceneLoad>();
        load->problems_.push_back(
            {"Scenes.json", 0, "", "", "no scene at build index " + std::to_string(buildIndex)});
        fail(*load, true);
        return load;
    }
    return loadAsync(*path);
}

// Ends a load that cannot go on: collects the reader's problems, removes what was built and marks
// the load as failed. It leaves the queue alone, so a caller working on a queued load erases it
// afterwards.
void SceneManager::fail(SceneLoad& load, bool report) {
    if (load.reader_) {
        const Problems& found = load.reader_->problems();
        // Copied before the reset, since the list belongs to the reader.
        load.problems_.insert(load.problems_.end(), found.begin(), found.end());
        load.reader_->discardBuilt();
        load.reader_.reset();
    }
    // In a newer epoch the scene was already freed with its world, so the pointer is only cleared.
    if (load.scene_ && load.epoch_ == World::instance().epoch()) World::instance().discardScene(*load.scene_);
    load.scene_ = nullptr;
    load.failed_ = true;
    if (!report) return;
    // A background load has nobody to hand its problems to: the run ends with them in the log.
    for (const Problem& p : load.problems_)
        Log::error(p.text());
    // Without a running app the failed flag and the log are the only signs.
    if (App::context()) App::fail("scene " + load.name_ + " cannot be loaded");
}

void SceneManager::endOfFrame() {
    if (loads_.empty()) return;
    // One load at a time, in the order they were started.
    auto& load = *loads_.front();
    // Checked before the reader or the scene is used, as both would reach into the cleared world.
    if (load.epoch_ != World::instance().epoch()) {
        // The world was cleared under it: its scene is gone.
        load.scene_ = nullptr;
        load.reader_.reset();
        load.failed_ = true;
        // The queue may hold the last reference, so the load must not be used after this.
        loads_.erase(loads_.begin());
        return;
    }
    if (!load.reader_->finished()) {
        load.reader_->step(objectsPerFrame_);
        if (load.reader_->finished() && !load.reader_->ok()) {
            fail(load, true);
            loads_.erase(loads_.begin());
            return;
        }
        // The reader's share is scaled to the ready mark: half built shows as 0.45, and the cap
        // keeps a load that is not activated from showing more than 0.9.
        load.progress_ = std::min(kReady, kReady * load.reader_->progress());
        // The slice that finishes the build leaves the activation to a later frame, as a ready load waits.
        return;
    }
    load.progress_ = kReady;
    // A held load stays at the front, so those queued behind it wait as well.
    if (!load.allowActivation_) return;
    Scene& scene = *load.scene_;
    load.reader_.reset();
    load.scene_ = nullptr;
    // The queue may be the only owner, and the load is still written to after it is erased, so
    // this reference keeps it alive. Erasing it before activation means that a call back into this
    // manager finds the queue without it.
    auto keep = loads_.front();
    loads_.erase(loads_.begin());
    World::instance().activateScene(scene);
    keep->progress_ = 1.0f;
    // Set last, so a load shows as done only once its scene has been activated.
    keep->done_ = true;
}

// Drops the queued loads without logging their problems. Callers that still hold one see it marked
// as failed.
void SceneManager::cancelAll() {
    for (auto& load : loads_) {
        // A world cleared since the load began took what it had built along (a run that ends during
        // a held load clears the world before its modules stop).
        const bool built = load->epoch_ == World::instance().epoch();
        // What the reader built goes before the scene it was built into.
        if (load->reader_ && built) load->reader_->discardBuilt();
        load->reader_.reset();
        if (load->scene_ && built) World::instance().discardScene(*load->scene_);
        load->scene_ = nullptr;
        load->failed_ = true;
    }
    loads_.clear();
}

}  // namespace platform
