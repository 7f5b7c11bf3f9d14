/*
 * Loads content through the same readers the program uses and gathers the problems they report. It
 * first reads the scenes of the build list, then walks the assets folder for the remaining JSON
 * files and reads those that hold "objects". Each scene is built into a temporary one, which is
 * thrown away once its problems are copied.
 */
#include "platform/data/Validator.h"

#include "platform/data/JsonText.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneManager.h"
#include "platform/data/SceneReader.h"
#include "platform/scene/World.h"
#include "platform/system/Files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_set>

namespace platform {

namespace fs = std::filesystem;

Validator::Result Validator::run(const std::string& assetsFolder) {
    Result result;
    // Must come before the first read; the shared Resources instance keeps this root after the
    // run.
    Resources::instance().setRoot(assetsFolder);
    // A template's problems come again with each scene that uses it: list them once.
    std::unordered_set<std::string> seen;
    auto add = [&](const Problems& found) {
        for (const Problem& p : found)
            if (seen.insert(p.text()).second) result.problems.push_back(p);
    };

    // The build list's scenes first, read exactly as a start reads them.
    Problems found;
    SceneManager& scenes = SceneManager::instance();
    scenes.loadBuildList(Files::join(assetsFolder, "Scenes.json"), found);
    add(found);
    ++result.files;
    World& world = World::instance();
    // Problems are copied first, then the built objects go, and the scene that holds them last.
    auto readScene = [&](const std::string& relative, std::string text) {
        ++result.files;
        Scene& scene = world.createScene("Validate");
        SceneReader reader(relative, std::move(text), scene, false);
        reader.readAll();
        add(reader.problems());
        reader.discardBuilt();
        world.discardScene(scene);
    };
    std::set<std::string> checked;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        const std::string path = *scenes.pathOf(i);
        // Skips a scene listed twice, and lets the folder walk below leave out what was read here.
        if (!checked.insert(path + ".json").second) continue;
        std::string error;
        auto text = SceneManager::readScene(path, error);
        if (text)
            readScene(path + ".json", std::move(*text));
        else
            add({{"Scenes.json", scenes.buildListLine(i), "", "scenes", error}});
    }

    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string relative = fs::relative(it->path(), assetsFolder).generic_string();
        if (relative != "Scenes.json" && !checked.count(relative)) files.push_back(relative);
    }
    // Directory order is unspecified; sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());

    for (const std::string& relative : files) {
        // The list is reused, so problems of an earlier file must not be added again under this
        // one.
        found.clear();
        auto text = Files::readText(Files::join(assetsFolder, relative));
        if (!text) continue;
        auto json = ParseJsonText(*text, relative, found);
        if (json && json->is_object() && json->contains("objects")) {
            // This parse only served to look for "objects". The reader parses the text itself, so
            // free this tree first.
            json.reset();
            readScene(relative, std::move(*text));
        } else if (!json) {
            // A file that does not parse is counted and reported here; one that parses but has no
            // "objects" is neither.
            ++result.files;
            add(found);
        }
    }
    return result;
}

}  // namespace platform
