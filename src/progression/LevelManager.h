#pragma once

// Holds the names of the cafes (level templates under "Levels/") and the live one. Creating the level
// spawns the cafe saved under "ActiveLevel" under SpawnParent and retires the one it replaces, so that
// choosing another cafe replaces the world; the live cafe is left as it is.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class Level;

class LevelManager : public platform::Component {
    ORBIT_COMPONENT(LevelManager, platform::Component)
public:
    static void declare(platform::TypeBuilder<LevelManager>& t);

    // Spawns the cafe of "ActiveLevel" in place of the live one. Nothing happens when that cafe is
    // already live or its template cannot be loaded.
    void createLevel();
    // The template of Levels[Which]; none for an index outside the list or a name that could reach
    // outside the "Levels/" folder.
    platform::SceneObject* GetLevel(int Which) const;
    // Saves the next cafe as "ActiveLevel", wrapping to the first after the last.
    void NextLevel();

    // "ActiveLevel" held within the list: a stored value out of range means the nearest cafe.
    int ActiveIndex() const;
    // The index of the live cafe in Levels, -1 when none is live.
    int SpawnedIndex() const;
    Level* SpawnedLevelComponent() const;
    // A name that stays inside the levels folder: not empty, no "/", "\" or "..".
    static bool IsSafeLevelName(std::string_view name);

    std::vector<std::string> Levels;
    platform::ObjectRef SpawnedLevel;
    platform::ObjectRef SpawnParent;
};

}  // namespace game
