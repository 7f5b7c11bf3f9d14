/*
 * Draws a rectangle as a stretched picture, as nine patches with fixed borders, or as a partly
 * filled shape. build() settles the rectangle and colour first, and the two helpers work on what
 * it hands them. With no sprite the texture is null and the shape is plain colour. Positions grow
 * upwards while v grows downwards, so the texture coordinates are flipped vertically throughout.
 */
#include "platform/ui/UiImage.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

ORBIT_REGISTER(UiImage)

void UiImage::declare(TypeBuilder<UiImage>& t) {
    t.field("sprite", &UiImage::sprite_);
    t.field("type", &UiImage::type_);
    t.field("fillMethod", &UiImage::fillMethod_);
    t.field("fillOrigin", &UiImage::fillOrigin_);
    t.field("fillClockwise", &UiImage::fillClockwise_);
    t.field("fillAmount", &UiImage::fillAmount_);
    t.field("preserveAspect", &UiImage::preserveAspect_);
    t.field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier_);
    t.op("SetFillAmount", &UiImage::setFillAmount);
}

// Clamped on reading as well, since the field is also registered by name and may not have come
// through the setter. NaN needs its own test because std::clamp would pass it on.
float UiImage::fillAmount() const {
    return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f);
}

void UiImage::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::setNativeSize() {
    if (!sprite_) return;
    if (auto* rt = rectTransform()) rt->setSize(sprite_->size());
}

void UiImage::build(UiMesh& out) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    UiRect r = rt->rect();
    const Color c = drawnColor();
    // Sliced images are left out: their middle is meant to stretch.
    if (preserveAspect_ && sprite_ && type_ != ImageType::Sliced) {
        const float aspect = float(sprite_->width()) / float(sprite_->height());
        Vec2 fitted = r.size;
        // Shrinks the side that is too long and centres the result: a square sprite in a 200 by
        // 100 rectangle becomes 100 by 100, moved in by 50 on the left.
        if (r.size.x / std::max(r.size.y, 1e-6f) > aspect) {
            fitted.x = r.size.y * aspect;
        } else {
            fitted.y = r.size.x / aspect;
        }
        r = {r.min + (r.size - fitted) * 0.5f, fitted};
    }
    switch (type_) {
        case ImageType::Simple:
            out.quad(sprite_ ? &sprite_->texture() : nullptr, r.min, r.max(), Vec2{0}, Vec2{1}, c);
            break;
        case ImageType::Sliced:
            buildSliced(out, r, c);
            break;
        case ImageType::Filled:
            buildFilled(out, r, c);
            break;
    }
}

void UiImage::buildSliced(UiMesh& out, const UiRect& r, Color c) {
    const UiTexture* texture = sprite_ ? &sprite_->texture() : nullptr;
    if (!sprite_ || sprite_->border() == Vec4{0}) {
        out.quad(texture, r.min, r.max(), Vec2{0}, Vec2{1}, c);
        return;
    }
    const Vec4 b = sprite_->border();  // left, bottom, right, top in pixels
    // A multiplier of 2 draws a 20 pixel border 10 units wide. The lower bound prevents a division
    // by zero.
    const float k = 1.0f / std::max(pixelsPerUnitMultiplier_, 1e-3f);
    Vec2 lo{b.x * k, b.y * k}, hi{b.z * k, b.w * k};
    // A rectangle smaller than its borders shrinks them alike so the corners still meet.
    for (int axis = 0; axis < 2; ++axis) {
        const float total = lo[axis] + hi[axis];
        // Each axis is handled alone: borders of 30 and 30 in a width of 40 are scaled by 2/3 to
        // 20 each.
        if (total > r.size[axis] && total > 0) {
            const float s = r.size[axis] / total;
            lo[axis] *= s;
            hi[axis] *= s;
        }
    }
    const float xs[4] = {r.min.x, r.min.x + lo.x, r.max().x - hi.x, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + lo.y, r.max().y - hi.y, r.max().y};
    const float w = float(sprite_->width()), h = float(sprite_->height());
    // Uses the unscaled border, because scaling changes where a patch is drawn and not which
    // pixels it shows. A 16 pixel border on a 64 pixel sprite ends at u = 0.25.
    const float us[4] = {0, b.x / w, 1 - b.z / w, 1};
    // v runs from the top row down.
    const float vs[4] = {1, 1 - b.y / h, b.w / h, 0};
    // Rows go from the bottom up, so a cell's top edge samples vs[j + 1] and its bottom edge
    // vs[j].
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            out.quad(texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]},
                     c);
}

void UiImage::buildFilled(UiMesh& out, const UiRect& r, Color c) {
    const UiTexture* texture = sprite_ ? &sprite_->texture() : nullptr;
    const float amount = fillAmount();
    if (amount <= 0) return;
    // Ties texture coordinates to the full rectangle, so a partial fill crops the picture instead
    // of squeezing it.
    auto uvOf = [&](Vec2 p) {
        const Vec2 t = (p - r.min) / glm::max(r.size, Vec2{1e-6f});
        return Vec2{t.x, 1 - t.y};
    };
    if (fillMethod_ != FillMethod::Radial) {
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        Vec2 lo = r.min, hi = r.max();
        // Origin 1 fills from the right or top, other values from the left or bottom. A quarter of
        // a 200 wide image filled from the left covers 50 units and u from 0 to 0.25.
        if (fillOrigin_ == 1) {
            lo[axis] = hi[axis] - r.size[axis] * amount;
        } else {
            hi[axis] = lo[axis] + r.size[axis] * amount;
        }
        const Vec2 uvLo = uvOf(lo), uvHi = uvOf(hi);
        out.quad(texture, lo, hi, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, c);
        return;
    }
    if (amount >= 1) {
        out.quad(texture, r.min, r.max(), Vec2{0}, Vec2{1}, c);
        return;
    }
    // The part of the rectangle inside the swept angle, as a fan around the centre.
    const Vec2 centre = r.center();
    const Vec2 half = r.size * 0.5f;
    // Origins 0 to 3 start at the bottom, right, top and left. Angles grow counterclockwise with y
    // up, hence the negative direction for clockwise.
    const float startAngles[4] = {-90, 0, 90, 180};
    const float start = startAngles[std::clamp(fillOrigin_, 0, 3)] * math::kDegToRad;
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = amount * 2 * math::kPi;
    // Follows a ray from the centre to whichever side it meets first. A ray almost parallel to an
    // axis gets a huge distance for the sides it would miss, avoiding a division by nearly zero.
    auto edgePoint = [&](float a) {
        const Vec2 d{std::cos(a), std::sin(a)};
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    std::vector<Vec2> rim{edgePoint(start)};
    // Corners passed on the way, in sweep order.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {r.min, Vec2{r.max().x, r.min.y}, r.max(), Vec2{r.min.x, r.max().y}}) {
        const Vec2 d = corner - centre;
        // The corner's angle measured from the start in the direction of the sweep, brought into
        // one turn. Clockwise from the top of a square, the top right corner is at 45 degrees and
        // the top left at -45, which becomes 315; a quarter fill takes in just the first.
        float a = (std::atan2(d.y, d.x) - start) * dir;
        a = std::fmod(a, 2 * math::kPi);
        if (a < 0) a += 2 * math::kPi;
        if (a > 0 && a < sweep) corners.push_back({a, corner});
    }
    // Corners were tested in a fixed order; out of sweep order, the fan's triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [a, corner] : corners)
        rim.push_back(corner);
    rim.push_back(edgePoint(start + dir * sweep));
    const UiVertex centreVertex{{centre, 0}, uvOf(centre), c};
    // Neighbouring rim points share a side of the rectangle, so straight edges follow its outline
    // exactly. Three points make two triangles.
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        const UiVertex a{{rim[i], 0}, uvOf(rim[i]), c};
        const UiVertex b{{rim[i + 1], 0}, uvOf(rim[i + 1]), c};
        out.triangle(texture, centreVertex, a, b);
    }
}

}  // namespace platform
