#pragma once

// The root of an interface tree. A screen canvas covers the screen's safe area (or the whole screen)
// and scales its units so that the reference resolution fills it: its object sits at the centre of
// that area with a scale of scaleFactor(), so its children's world positions are pixels. A world
// canvas is placed in the scene like any object and its units are the object's local units.
//
// Canvases draw in ascending sortOrder, then in the order they were made; inside a canvas, parents
// draw before their children and children in sibling order. A canvas under another canvas is part
// of it; its enabled flag still shows or hides its part.

#include "platform/math/Math.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <vector>

namespace platform {

class RectTransform;

enum class CanvasMode { ScreenSpace, WorldSpace };
ORBIT_ENUM(CanvasMode, ScreenSpace, WorldSpace)

class Canvas : public Component {
    ORBIT_COMPONENT(Canvas, Component)
public:
    static void declare(TypeBuilder<Canvas>& t);
    Canvas();
    ~Canvas() override;

    // Lays every canvas out now: rectangles, fitters and layout groups. Runs on its own before input
    // is handled and before drawing; call it after moving things when positions are needed at once.
    static void forceUpdateCanvases();
    // Enabled root canvases of the running scene whose objects are active, in drawing order.
    static std::vector<Canvas*> roots();
    static void roots(std::vector<Canvas*>& out);  // the same into a list kept by the caller

    CanvasMode mode() const { return mode_; }
    void setMode(CanvasMode m) { mode_ = m; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r) { referenceResolution_ = r; }
    // 0 matches the reference width, 1 the height, between blends the two.
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m) { match_ = m; }
    bool fitSafeArea() const { return fitSafeArea_; }
    void setFitSafeArea(bool f) { fitSafeArea_ = f; }
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    // Pixels per canvas unit of a screen canvas; 1 for a world canvas.
    float scaleFactor() const;
    bool isRoot() const;
    RectTransform& rectTransform();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // Places a screen canvas over the screen and sizes its rectangle (part of the layout pass).
    void placeOnScreen();

private:
    CanvasMode mode_ = CanvasMode::ScreenSpace;
    Vec2 referenceResolution_{1080, 1920};
    float match_ = 0.5f;
    bool fitSafeArea_ = true;
    int sortOrder_ = 0;
    uint64_t madeOrder_ = 0;
};

}  // namespace platform
