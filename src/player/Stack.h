#pragma once

// A column of carried items, bottom first: the player's hands and cart each hold one, and so does
// every worker. The bottom item rides rigidly on the anchor (this object); every item above it hangs
// in a free holder and chases the item below it, so the column sways and bends as the carrier moves.
// The top item goes to a station's receiver by the receiver's rules.

#include "platform/scene/Component.h"

#include <array>
#include <vector>

namespace platform {
class AudioSource;
}

namespace game {

class Player;
class StackRemover;

class Stack : public platform::Component {
    ORBIT_COMPONENT(Stack, platform::Component)
public:
    static void declare(platform::TypeBuilder<Stack>& t);

    // --- capacity
    // False below capacity; otherwise shows the full marker and answers true.
    bool IsFull();
    // The full marker is shown exactly while the column is at capacity.
    void RefreshMax();

    // --- taking and giving
    // Puts `Which` on top, ending any flight it was on. Callers test IsFull first.
    void AddStack(platform::SceneObject* Which);
    // Offers the top item to `Target`: at most one item moves per call.
    void RemoveStack(StackRemover* Target);
    // Throws the top item away, if there is one.
    void DestroyLastStack();
    // `Which` drifts to the camera, shrinks for 3 s and is switched off.
    void DestroyCup(platform::SceneObject* Which);

    // Every item above the bottom one straight over the anchor again (after the carrier was moved).
    void Refresh();

    void onStart() override;
    void tick() override;

    std::vector<platform::ObjectRef> Stacks;  // index 0 at the bottom
    int MaxSize = 5;
    float SwaySpeed = 20;              // per second: how fast an item catches up with the one below
    platform::ObjectRef StacksParent;  // the free holder of every item above the bottom one
    platform::Ref<platform::AudioSource> StackSound;
    platform::ObjectRef MaxObj;  // shown while full
    float spacing = 2;           // items per unit of height
    bool UseMax = true;          // float "Max" while full
    platform::ObjectRef Notification;

private:
    // The user's character, when this stack is carried by one (a worker's character does not count).
    Player* UsersCharacter() const;
    // Items destroyed while carried drop out of the column.
    void Prune();
    platform::SceneObject* PopTop();
    // Takes the top item off: sound, and a pop under the user's thumb.
    platform::SceneObject* Leave();
    void ThrowIn(StackRemover& Target);
    void Sway();
    void KeepMaxShown();

    // What the column last wrote into each of its upper items (the first few dozen; no heap): an item
    // at rest over the one below would otherwise be put again every frame where it already is.
    struct Written {
        const platform::SceneObject* item = nullptr;
        uint64_t holderPose = 0;
        bool placed = false, turned = false;
        platform::Vec3 position{0}, localPosition{0};  // the world value written and the local one it gave
        platform::Quat rotation{1, 0, 0, 0}, localRotation{1, 0, 0, 0};
    };
    std::array<Written, 32> written_{};
};

}  // namespace game
