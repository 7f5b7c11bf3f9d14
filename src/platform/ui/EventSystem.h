#pragma once

// Routes pointers to the interface. Each frame, for each pointer:
//   - a press goes to the topmost element under it that stops presses (an image, or any graphic with
//     raycastTarget; a joystick's area), and from there to the nearest object, itself or above it,
//     carrying a component that handles pointer moments: its components hear onPointerDown. Joystick
//     areas come last, so a joystick never takes a press meant for a button drawn under it.
//   - a release sends onPointerUp to the same object, and onPointerClick too when the pointer is
//     still over it and did not start dragging a scroll view;
//   - moving far enough drags the nearest scroll view above the pressed element; a held joystick
//     follows the pointer.
// A press over no element goes to the world: the object of the collider under it (found by the world
// picker) hears onPointerDown, and onPointerUp and onPointerClick when released over it again.

#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <map>
#include <vector>

namespace platform {

class SceneObject;
class ScrollRect;

// One pointer as the input reports it for this frame.
struct UiPointer {
    int id = 0;  // the touch's index; the mouse is 0
    Vec2 position{0};
    Vec2 delta{0};
    bool pressed = false;   // went down this frame
    bool held = false;      // is down now
    bool released = false;  // went up this frame
};

class EventSystem {
public:
    static EventSystem& instance();

    void process(const std::vector<UiPointer>& pointers);

    // Whether the pointer with this id was over an interface element when last seen.
    bool isPointerOverUi(int pointerId) const;
    // Whether an interface element lies under this screen position now.
    bool isPointerOverUi(Vec2 screen) const;
    // Elements that stop presses under a screen position, topmost first.
    std::vector<SceneObject*> raycast(Vec2 screen) const;
    // The object a press at this position would go to; null when none handles it.
    SceneObject* pressTarget(Vec2 screen) const;

    // Finds the object of the collider under a screen position. By default pickWorld; null for none.
    using WorldPicker = std::function<SceneObject*(Vec2 screen)>;
    void setWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }
    // The object of the nearest collider on the main camera's ray through a pixel, within
    // kWorldPickDistance, among the layers the camera draws; null when there is none.
    static SceneObject* pickWorld(Vec2 screen);
    static constexpr float kWorldPickDistance = 100;

    // Pixels a pointer moves before it drags a scroll view instead of pressing what is under it.
    float dragThreshold() const;
    // Forgets every pointer (a new scene, tests).
    void reset() { pointers_.clear(); }

private:
    struct PointerState {
        bool down = false;
        bool overUi = false;
        bool dragging = false;
        Vec2 pressPosition{0};
        ObjectRef target;        // the object that heard the press
        ObjectRef world;         // the collider's object that heard the press
        Ref<ScrollRect> scroll;  // what a drag would move
    };

    std::map<int, PointerState> pointers_;
    WorldPicker worldPicker_ = &EventSystem::pickWorld;
};

}  // namespace platform
