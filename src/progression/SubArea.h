#pragma once

// A region of a level whose plants are gated: they are never harvested while it is locked. It opens
// once the level's active sub-area number reaches its own; work done in it is counted and saved.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {
class Sprite;
}

namespace game {

class Harvestable;

class SubArea : public platform::Component {
    ORBIT_COMPONENT(SubArea, platform::Component)
public:
    static void declare(platform::TypeBuilder<SubArea>& t);

    void SetUp();
    void AddDone();
    void Refresh();

    void onStart() override;
    void tick() override;

    platform::AssetPtr<platform::Sprite> TheIcon;
    std::vector<platform::Ref<Harvestable>> harvestables;
    float DoneCount = 0;
    float TheProgress = 0;  // DoneCount per plant
    bool IsDone = false;
    int Which = 0;          // the sub-area's number
    bool Unlocked = false;  // set once the level's active sub-area number reaches this one's
    platform::ObjectRef LockObj;

private:
    int ActiveSubArea() const;
};

}  // namespace game
