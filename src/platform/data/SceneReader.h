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
#include <unordered_map>
#include <vector>

namespace platform {

class ObjectPathIndex;
class Scene;
class SceneObject;
struct TypeInfo;

// Objects nest at most this deep in one file (children of children...); real content stays far
// below it.
inline constexpr size_t kMaxObjectDepth = 256;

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
        size_t depth;  // 1 for a top-level object
    };

    void parse();
    void buildObject(const Item& item);
    void applyObject(SceneObject& object, const nlohmann::json& node, const std::string& pointer, Mode mode,
                     const std::string& templatePath, size_t depth);
    void readComponents(SceneObject& object, const nlohmann::json& list, const std::string& pointer,
                        bool matchExisting);
    void pushChildren(SceneObject& parent, const nlohmann::json& list, const std::string& pointer,
                      size_t depth);
    void resolve();
    SceneObject* resolveObject(const nlohmann::json& node, const ReadSite& site, bool component,
                               const TypeInfo** componentType, size_t* componentIndex);
    SceneObject* instanceTemplate(const std::string& path, const ReadSite& site);
    void merge(const Problems& more);
    std::string pathOf(const SceneObject& object) const;
    // Keeps the path of an object this file builds, once its name is final.
    void remember(const SceneObject& object);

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
    std::unique_ptr<ObjectPathIndex> lookup_;  // while references are resolved
    // Paths of the objects built here, and per parent how many children of each name it holds, so
    // that a path costs the same however many siblings come before it.
    std::unordered_map<const SceneObject*, std::string> paths_;
    std::unordered_map<const SceneObject*, std::unordered_map<std::string, size_t>> names_;
    size_t total_ = 1;
    size_t done_ = 0;
};

}  // namespace platform
