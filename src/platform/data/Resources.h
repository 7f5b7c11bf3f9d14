#pragma once

// Content by resource path, relative to the assets folder and without ".json": templates
// ("Templates/Cup", "Levels/MelonDock") loaded once into the world's template store, and assets
// cached by type and text.

#include "platform/data/Problem.h"
#include "platform/scene/Handle.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Asset;
class SceneObject;
struct AssetType;

enum class TemplateStatus { Loaded, Missing, BadPath, Broken, Cycle };

class Resources {
public:
    static Resources& instance();

    // The assets folder; changing it forgets everything cached.
    void setRoot(std::string folder);
    const std::string& root() const;
    // Why a resource path is not acceptable ("..", absolute, empty), or empty.
    static std::string checkPath(std::string_view path);
    std::string fileOf(std::string_view path) const;  // root + "/" + path + ".json"

    // A template's root in the template store; none when there is no such file or it has errors
    // (logged). Its components can be read without copying it.
    SceneObject* loadTemplate(std::string_view path);
    // The same for loaders, which collect the template's problems and say why it is none.
    SceneObject* loadTemplate(std::string_view path, Problems& problems, TemplateStatus& status);
    // The resource path a template root came from, or empty.
    std::string templatePathOf(const SceneObject& root) const;
    // Templates being read right now, outermost first (to catch a template that contains itself).
    const std::vector<std::string>& templatesLoading() const { return loading_; }

    // An asset through its type's loader, once per type and text.
    std::shared_ptr<Asset> loadAsset(const AssetType& type, std::string_view text, std::string& error);
    std::shared_ptr<Asset> cachedAsset(const AssetType& type, const std::string& key) const;
    void cacheAsset(const AssetType& type, const std::string& key, std::shared_ptr<Asset> asset);

    void forget();

private:
    struct Template {
        ObjectRef root;
        uint64_t epoch = 0;
        bool missing = false;
        Problems problems;  // why it failed
    };
    void checkEpoch();

    std::string root_;
    std::map<std::string, Template, std::less<>> templates_;
    std::vector<std::string> loading_;
    std::map<std::pair<const AssetType*, std::string>, std::shared_ptr<Asset>> assets_;
    uint64_t epoch_ = 0;
};

}  // namespace platform
