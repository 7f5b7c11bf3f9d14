#pragma once

// Builds the object tree of one scene or template file into a scene that is not running, a slice
// of objects at a time so that a background load spreads over frames. References are resolved once
// every object exists. Every problem is collected with its file, line, object path and field; a
// file with problems should be discarded.

#include "platform/data/Problem.h"
#include "platform/data/ValueReader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Scene;
class SceneObject;
struct TypeInfo;

class SceneReader {
public:
    // `file` names the file in messages ("Scenes/Demo.json"); `target` receives the top-level
    // objects. A template file must hold exactly one top-level object.
    SceneReader(std::string file, std::string text, Scene& target, bool templateFile);
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // Builds up to `budget` objects (resolving references counts as one); true once finished.
    bool step(size_t budget);
    void readAll() { step(static_cast<size_t>(-1)); }
    bool finished() const { return stage_ == Stage::Done; }
    bool ok() const { return finished() && problems_.empty(); }
    float progress() const;

    const Problems& problems() const { return problems_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Destroys everything built so far (after problems).
    void discardBuilt();

private:
    enum class Stage { Parse, Build, Resolve, Done };
    enum class Mode { Plain, Instance, Override };
    struct Item {
        const nlohmann::json* node;
        SceneObject* parent;
        std::string pointer;
    };

    void parse();
    void buildObject(const Item& item);
    void applyObject(SceneObject& object, const nlohmann::json& node, const std::string& pointer, Mode mode,
                     const std::string& templatePath);
    void readComponents(SceneObject& object, const nlohmann::json& list, const std::string& pointer,
                        bool matchExisting);
    void pushChildren(SceneObject& parent, const nlohmann::json& list, const std::string& pointer);
    void resolve();
    SceneObject* resolveObject(const nlohmann::json& node, const ReadSite& site, bool component,
                               const TypeInfo** componentType, size_t* componentIndex);
    SceneObject* instanceTemplate(const std::string& path, const ReadSite& site);
    void merge(const Problems& more);
    std::string pathOf(const SceneObject& object) const;

    std::string file_;
    std::string text_;
    Scene& target_;
    bool templateFile_;
    Problems problems_;
    ValueReader values_;
    std::optional<nlohmann::json> json_;
    Stage stage_ = Stage::Parse;
    std::vector<Item> stack_;
    std::vector<SceneObject*> roots_;
    std::vector<PendingReference> pending_;
    size_t total_ = 1;
    size_t done_ = 0;
};

}  // namespace platform
