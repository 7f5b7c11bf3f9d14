/*
 * Finds content by resource path and keeps the results: templates as live objects in the world's
 * template store, assets as shared pointers by type and text. A template request goes through the
 * path check, the cache and the list of running reads before a file is opened, and failures are
 * remembered like successes. Templates belong to one world epoch and are dropped when it changes;
 * assets outlive it until forget is called.
 */
#include "platform/data/Resources.h"

#include "platform/app/App.h"
#include "platform/data/SceneReader.h"
#include "platform/log/Log.h"
#include "platform/reflect/Asset.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"

#include <algorithm>

namespace platform {

Resources& Resources::instance() {
    static Resources resources;
    return resources;
}

void Resources::setRoot(std::string folder) {
    // Setting the same folder again keeps the caches.
    if (folder == root_) return;
    root_ = std::move(folder);
    forget();
}

const std::string& Resources::root() const {
    // The default folder is looked up on first use and stored, which is why a const method writes
    // here.
    if (root_.empty()) const_cast<Resources*>(this)->root_ = App::defaultAssetsDir();
    return root_;
}

std::string Resources::checkPath(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.front() == '/') return "resource paths are relative to the assets folder";
    if (path.find('\\') != std::string_view::npos) return "resource paths use '/', not '\\'";
    size_t start = 0;
    // The bound includes the size so that the part after a trailing slash is looked at too: for
    // "Cups/" the last round starts at 5, finds an empty part and refuses the path.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return "resource paths cannot hold empty, . or .. parts";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

std::string Resources::fileOf(std::string_view path) const {
    return Files::join(root(), std::string(path) + ".json");
}

void Resources::checkEpoch() {
    // A cleared world freed every template.
    if (World::instance().epoch() == epoch_) return;
    epoch_ = World::instance().epoch();
    // Remembered failures go as well, so a missing or broken file is tried again in the new world.
    templates_.clear();
}

SceneObject* Resources::loadTemplate(std::string_view path) {
    Problems problems;
    TemplateStatus status = TemplateStatus::Loaded;
    SceneObject* root = loadTemplate(path, problems, status);
    // These two statuses come without problems, so they need a message of their own; a broken
    // template is reported through its problems below.
    if (status == TemplateStatus::Missing || status == TemplateStatus::BadPath)
        Log::warning("no template " + std::string(path));
    for (const Problem& p : problems)
        Log::error(p.text());
    return root;
}

SceneObject* Resources::loadTemplate(std::string_view path, Problems& problems, TemplateStatus& status) {
    // This comes before the lookup so that no entry from a cleared world is used.
    checkEpoch();
    if (!checkPath(path).empty()) {
        status = TemplateStatus::BadPath;
        return nullptr;
    }
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (SceneObject* root = it->second.root.get()) {
            status = TemplateStatus::Loaded;
            return root;
        }
        // An entry with neither a live root nor a failure is a template whose root was destroyed
        // since; it falls through and is read again.
        if (it->second.missing || !it->second.problems.empty()) {
            status = it->second.missing ? TemplateStatus::Missing : TemplateStatus::Broken;
            // Many references can lead to the same broken template, so a problem the caller
            // already has is not added twice.
            for (const Problem& p : it->second.problems)
                if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
            return nullptr;
        }
    }
    // A path still on this list is being read further out: if Cup holds Lid and Lid holds Cup, the
    // second request for Cup ends here. The result is not cached, since it is true only while that
    // outer read runs.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end()) {
        status = TemplateStatus::Cycle;
        return nullptr;
    }
    const std::string key(path);
    auto text = Files::readText(fileOf(path));
    if (!text) {
        // The miss is remembered, so later requests do not go to the disk until the caches are
        // dropped.
        templates_[key] = {{}, epoch_, true, {}};
        status = TemplateStatus::Missing;
        return nullptr;
    }
    loading_.push_back(key);
    SceneReader reader(key + ".json", std::move(*text), World::instance().templates(), true);
    reader.readAll();
    // Nested reads push and pop in pairs, so the last entry is this template's again.
    loading_.pop_back();
    if (!reader.ok()) {
        // A copy, because the problems go both to the caller and into the cache entry that answers
        // later requests.
        Problems found = reader.problems();
        reader.discardBuilt();
        for (const Problem& p : found)
            if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
        templates_[key] = {{}, epoch_, false, std::move(found)};
        status = TemplateStatus::Broken;
        return nullptr;
    }
    // Relies on a successful template read leaving at least one root.
    SceneObject* root = reader.roots().front();
    templates_[key] = {root->ref(), epoch_, false, {}};
    status = TemplateStatus::Loaded;
    return root;
}

std::string Resources::templatePathOf(const SceneObject& root) const {
    for (auto& [path, t] : templates_)
        if (t.root.get() == &root) return path;
    return {};
}

std::shared_ptr<Asset> Resources::loadAsset(const AssetType& type, std::string_view text,
                                            std::string& error) {
    // The cache is asked before the loader, so an asset put there by cacheAsset is found even for
    // a type without one. Failures are not kept, and each new request runs the loader again.
    if (auto cached = cachedAsset(type, std::string(text))) return cached;
    if (!type.load) {
        error = type.name + " has no loader";
        return nullptr;
    }
    auto asset = type.load(text, error);
    if (!asset) {
        if (error.empty()) error = "its loader refused it";
        return nullptr;
    }
    // A loader may have set the path itself, as the one for record assets does.
    if (asset->path.empty()) asset->path = std::string(text);
    cacheAsset(type, std::string(text), asset);
    return asset;
}

std::shared_ptr<Asset> Resources::cachedAsset(const AssetType& type, const std::string& key) const {
    auto it = assets_.find({&type, key});
    return it == assets_.end() ? nullptr : it->second;
}

void Resources::cacheAsset(const AssetType& type, const std::string& key, std::shared_ptr<Asset> asset) {
    assets_[{&type, key}] = std::move(asset);
}

void Resources::forget() {
    // The roots are destroyed while their handles are still at hand. Assets only leave the cache;
    // whoever shares one keeps it.
    for (auto& [path, t] : templates_)
        if (SceneObject* root = t.root.get()) World::instance().destroy(root);
    templates_.clear();
    assets_.clear();
    epoch_ = World::instance().epoch();
}

}  // namespace platform
