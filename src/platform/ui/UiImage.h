#pragma once

// A sprite (or plain colour) stretched over its rectangle. Sliced images keep the sprite's border
// unstretched (rounded panels of any size); filled images show only a part of it, growing from one
// side or sweeping round the centre as the fill amount goes from 0 to 1.

#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
ORBIT_ENUM(ImageType, Simple, Sliced, Filled)

// Horizontal fills from the left (origin 0) or right (1); vertical from the bottom (0) or top (1);
// radial sweeps from the bottom (0), right (1), top (2) or left (3).
enum class FillMethod { Horizontal, Vertical, Radial };
ORBIT_ENUM(FillMethod, Horizontal, Vertical, Radial)

class UiImage : public Graphic {
    ORBIT_COMPONENT(UiImage, Graphic)
public:
    static void declare(TypeBuilder<UiImage>& t);

    const AssetPtr<Sprite>& sprite() const { return sprite_; }
    void setSprite(AssetPtr<Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType imageType() const { return type_; }
    void setImageType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool cw) { fillClockwise_ = cw; }
    // Always within 0..1, however it was written.
    float fillAmount() const;
    void setFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    // Sliced borders are the sprite's border in pixels divided by this, in canvas units.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void setPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m; }

    // Resizes the rectangle to the sprite's pixel size.
    void setNativeSize();

    void build(UiMesh& out) override;

private:
    void buildSliced(UiMesh& out, const UiRect& r, Color c);
    void buildFilled(UiMesh& out, const UiRect& r, Color c);

    AssetPtr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace platform
