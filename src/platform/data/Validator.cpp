#include "platform/data/Validator.h"

#include "platform/data/JsonText.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/data/SceneReader.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"

#include <algorithm>
#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

Validator::Result Validator::run(const std::string& assetsFolder) {
    Result result;
    Resources::instance().setRoot(assetsFolder);
    auto add = [&](const Problems& found) {
        for (const Problem& p : found)
            if (std::find(result.problems.begin(), result.problems.end(), p) == result.problems.end())
                result.problems.push_back(p);
    };

    Problems found;
    SceneManager& scenes = SceneManager::instance();
    scenes.loadBuildList(Files::join(assetsFolder, "Scenes.json"), found);
    for (const std::string& path : scenes.buildList())
        if (!Files::exists(Resources::instance().fileOf(path)))
            found.push_back(
                {"Scenes.json", 0, "", "", "the build list names " + path + ", which has no file"});
    add(found);
    ++result.files;

    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string relative = fs::relative(it->path(), assetsFolder).generic_string();
        if (relative != "Scenes.json") files.push_back(relative);
    }
    std::sort(files.begin(), files.end());

    World& world = World::instance();
    for (const std::string& relative : files) {
        found.clear();
        auto text = Files::readText(Files::join(assetsFolder, relative));
        if (!text) continue;
        auto json = ParseJsonText(*text, relative, found);
        if (json && json->is_object() && json->contains("objects")) {
            ++result.files;
            Scene& scene = world.createScene("Validate");
            SceneReader reader(relative, std::move(*text), scene, false);
            reader.readAll();
            found = reader.problems();
            reader.discardBuilt();
            world.discardScene(scene);
        } else if (json) {
            continue;
        } else {
            ++result.files;
        }
        add(found);
    }
    return result;
}

}  // namespace platform
