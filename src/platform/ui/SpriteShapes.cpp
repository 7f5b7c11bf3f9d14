// The built-in sprites, painted from signed distance functions so their edges come out smooth.
// Shapes meant to be tinted by their image's colour are white; icons carry their own colours.

#include "platform/ui/Font.h"
#include "platform/ui/Sprite.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

namespace platform {

namespace {

using Sdf = std::function<float(Vec2)>;

// Paints into a sprite with the origin at its centre, y up, one unit per pixel.
class Painter {
public:
    // Keeps a reference to the sprite's texture, so the sprite must outlive the painter.
    explicit Painter(Sprite& sprite) : t_(sprite.texture()) {}

    // Covers everything inside `sdf` (negative inside) with `color`, antialiased over one pixel.
    void fill(const Sdf& sdf, Color color) {
        fill(sdf, [color](Vec2) { return color; });
    }
    // Asks `shade` for a colour at each covered pixel; its alpha is multiplied by the coverage.
    // Later fills lie over earlier ones, so the order of calls in a sprite is its order of layers.
    void fill(const Sdf& sdf, const std::function<Color(Vec2)>& shade) {
        const float hw = t_.width() * 0.5f, hh = t_.height() * 0.5f;
        for (int row = 0; row < t_.height(); ++row) {
            for (int x = 0; x < t_.width(); ++x) {
                // Samples at pixel centres and turns the rows over, as row 0 is the top: in a 128
                // pixel sprite the first pixel is at (-63.5, 63.5).
                const Vec2 p{x + 0.5f - hw, hh - (row + 0.5f)};
                // A distance of -0.5 or less covers the pixel fully, 0 covers half of it and 0.5
                // or more leaves it alone.
                const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Color c = shade(p);
                blend(t_.pixel(x, row), c, c.a * coverage);
            }
        }
    }

    // Spreads the colour of painted pixels into the transparent ones next to them, so that filtering
    // at an edge blends towards the shape's own colour instead of black.
    void finish() {
        // Each pass carries colour one pixel further, three in all. Reading from a copy keeps a
        // pass from using colours it has just written, which would smear them along the scan
        // direction.
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<uint8_t> copy(t_.pixels(), t_.pixels() + size_t(t_.width()) * t_.height() * 4);
            auto at = [&](int x, int y) { return &copy[(size_t(y) * t_.width() + x) * 4]; };
            for (int y = 0; y < t_.height(); ++y)
                for (int x = 0; x < t_.width(); ++x) {
                    // Empty means zero alpha and black. Pixels coloured by an earlier pass still
                    // have zero alpha but are no longer black, so they are kept and serve as
                    // sources for the next pass. Fully black shapes therefore spread nothing.
                    if (at(x, y)[3] > 0 || at(x, y)[0] + at(x, y)[1] + at(x, y)[2] > 0) continue;
                    int sum[3] = {0, 0, 0}, n = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= t_.width() || ny >= t_.height()) continue;
                            const uint8_t* q = at(nx, ny);
                            if (q[3] == 0 && q[0] + q[1] + q[2] == 0) continue;
                            sum[0] += q[0], sum[1] += q[1], sum[2] += q[2], ++n;
                        }
                    if (n == 0) continue;
                    uint8_t* p = t_.pixel(x, y);
                    // Only the colour is averaged in; alpha stays 0, so the visible shape does not
                    // grow.
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<uint8_t>(sum[k] / n);
                }
        }
        t_.markChanged();
    }

    float halfWidth() const { return t_.width() * 0.5f; }

private:
    // Source-over blending with colour stored unmultiplied by alpha. White at 0.5 over an empty
    // pixel stays white with alpha 0.5; over opaque black it becomes grey 128 with alpha 255.
    static void blend(uint8_t* dst, Color c, float a) {
        const float da = dst[3] / 255.0f;
        const float oa = a + da * (1 - a);
        // With nothing on either side there is no colour to find, and the division below would be
        // by zero.
        if (oa <= 0) return;
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            const float d = dst[k] / 255.0f;
            const float v = (src[k] * a + d * da * (1 - a)) / oa;
            dst[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        }
        dst[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
    }

    UiTexture& t_;
};

// --- distance functions ---------------------------------------------------------------------------

float Circle(Vec2 p, float r) {
    return glm::length(p) - r;
}

// `half` is the outer size with the rounding included, so a larger radius cuts corners without
// growing the box. The first term measures outside the inner box, the second gives the negative
// depth inside it. The radius should not exceed the smaller half side.
float Box(Vec2 p, Vec2 half, float radius = 0) {
    const Vec2 q = glm::abs(p) - half + Vec2{radius};
    return glm::length(glm::max(q, Vec2{0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Clamping the projection to the segment makes the ends round. The end points must differ, or the
// division is by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfThickness) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfThickness;
}

// Exact distance to a simple polygon, negative inside.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    // Reads the first vertex before the loop, so the list must not be empty. Equal neighbouring
    // points would divide by zero in the edge projection.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Tests whether the edge crosses a horizontal ray from the point. Each crossing flips the
        // sign, so an odd count ends up negative, whichever way round the vertices are listed.
        const bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    // Squared distances were compared in the loop, so one root at the end is enough.
    return s * std::sqrt(d);
}

// Starts at the top and alternates outer and inner radius, giving two vertices per point: five
// points make ten vertices, 36 degrees apart.
std::vector<Vec2> StarPoints(float outer, float inner, int points = 5) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = math::kPi / 2 + i * math::kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

float Union(float a, float b) {
    return std::min(a, b);
}
// The larger distance is negative only where both shapes are. Passing a negated distance as one
// argument cuts that shape out of the other.
float Intersect(float a, float b) {
    return std::max(a, b);
}

// Reads 0xRRGGBB: 0xC98A10 gives red 201, green 138 and blue 16, each divided by 255.
Color Rgb(int hex, float a = 1) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, a};
}

// A glyph of the bold face as a distance-like field: coverage turned back into a signed value.
Sdf Glyph(char32_t codepoint, float pixelHeight, Vec2 centre) {
    const Font* font = Font::get(FontStyle::Bold);
    // Without the font the field is far outside everywhere, so the glyph is left out and the rest
    // of the icon is still painted.
    if (!font) return [](Vec2) { return 1e9f; };
    const auto* info = static_cast<const stbtt_fontinfo*>(font->face());
    const int index = font->glyphIndex(codepoint);
    const float scale = font->scale(pixelHeight);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph with no outline has an empty box; at least one pixel keeps the buffer and its
    // indexing valid.
    const int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
    // Held by shared pointer because the returned function outlives this call, and copies of it
    // can then share one bitmap.
    auto bitmap = std::make_shared<std::vector<unsigned char>>(size_t(w) * h);
    stbtt_MakeGlyphBitmap(info, bitmap->data(), w, h, w, scale, scale, index);
    return [bitmap, w, h, centre](Vec2 p) {
        // Centres the glyph's bitmap box, not its baseline or advance, on `centre`. Bitmap rows
        // run downwards, so y is reversed below.
        const int x = static_cast<int>(std::floor(p.x - centre.x + w * 0.5f));
        const int y = static_cast<int>(std::floor(centre.y - p.y + h * 0.5f));
        if (x < 0 || y < 0 || x >= w || y >= h) return 1e9f;
        // Undoes the conversion in fill: coverage 255 becomes -0.5, which fill turns back into 1,
        // and coverage 0 becomes 0.5, which it turns into 0. The font's own antialiasing is thus
        // kept.
        return 0.5f - (*bitmap)[size_t(y) * w + x] / 255.0f;
    };
}

// --- the sprites ------------------------------------------------------------------------------------

using Maker = std::shared_ptr<Sprite> (*)();

std::shared_ptr<Sprite> Make(const char* name, int size, Vec4 border = Vec4{0}) {
    return std::make_shared<Sprite>(name, size, size, border);
}

std::shared_ptr<Sprite> White() {
    auto s = Make("White", 8, Vec4{3});
    // A constant -10 is inside everywhere, so the whole square is opaque and has no transparent
    // pixels to spread colour into.
    Painter(*s).fill([](Vec2) { return -10.0f; }, Color{1, 1, 1, 1});
    return s;
}

std::shared_ptr<Sprite> RoundedRect() {
    auto s = Make("RoundedRect", 96, Vec4{40});
    Painter p(*s);
    // The straight sides stop half a pixel short of the edge. The curve of radius 36 ends 36.5
    // pixels in, within the border of 40, so slicing never stretches a corner; change the two
    // together.
    p.fill([](Vec2 q) { return Box(q, Vec2{47.5f}, 36); }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> RoundedOutline() {
    auto s = Make("RoundedOutline", 96, Vec4{40});
    Painter p(*s);
    // The absolute distance minus 5 is a band 10 units wide around the box's outline. It reaches
    // 46.5 from the centre, inside the half width of 48, and its corners also fit within the
    // border.
    p.fill([](Vec2 q) { return std::fabs(Box(q, Vec2{41.5f}, 30)) - 5; }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Shadow() {
    // A rounded rectangle whose edge fades over 16 pixels: a soft drop shadow behind a panel.
    auto s = Make("Shadow", 96, Vec4{44});
    Painter p(*s);
    p.fill([](Vec2 q) { return Box(q, Vec2{47.5f}, 40) - 2; },
           [](Vec2 q) {
               // Measured from a smaller inner box: opaque up to its edge, alpha 0.5 at a distance
               // of 9 and 0 at 18. Along an axis that is 46 from the centre, so the fade finishes
               // before the texture does.
               const float d = Box(q, Vec2{28}, 20);
               return Color{0, 0, 0, std::clamp(1 - d / 18, 0.0f, 1.0f)};
           });
    p.finish();
    return s;
}

std::shared_ptr<Sprite> CircleSprite() {
    auto s = Make("Circle", 128);
    Painter p(*s);
    p.fill([](Vec2 q) { return Circle(q, 62); }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Ring() {
    auto s = Make("Ring", 128);
    Painter p(*s);
    // A band from radius 48 to 62, leaving two clear pixels at the texture's edge.
    p.fill([](Vec2 q) { return std::fabs(Circle(q, 55)) - 7; }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Star() {
    auto s = Make("Star", 128);
    Painter p(*s);
    const auto pts = StarPoints(62, 26);
    // Adding to the point moves the shape the other way, here 4 down. The tip reaches 62 up but
    // the lower points only about 50 down, so this evens the margins. Subtracting 1 grows the star
    // slightly and rounds its tips.
    p.fill([pts](Vec2 q) { return Polygon(q + Vec2{0, 4}, pts) - 1; }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Triangle() {
    auto s = Make("Triangle", 128);
    Painter p(*s);
    // Points right. The 4 subtracted from the distance rounds the corners and widens the outline,
    // so the tip lands at 60.
    const std::vector<Vec2> pts{{-40, -54}, {56, 0}, {-40, 54}};
    p.fill([pts](Vec2 q) { return Polygon(q, pts) - 4; }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Arrow() {
    // Points up; turn the image to aim it.
    auto s = Make("Arrow", 128);
    Painter p(*s);
    // One outline, from the tip round the head and shaft; the fill widens it by 2, to 62 at the
    // tip.
    const std::vector<Vec2> pts{{0, 60}, {54, 6}, {22, 6}, {22, -58}, {-22, -58}, {-22, 6}, {-54, 6}};
    p.fill([pts](Vec2 q) { return Polygon(q, pts) - 2; }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Check() {
    auto s = Make("Check", 128);
    Painter p(*s);
    p.fill(
        [](Vec2 q) {
            // Both strokes share the point (-14, -30), where their round ends form a smooth joint.
            return Union(Segment(q, {-44, 2}, {-14, -30}, 11), Segment(q, {-14, -30}, {46, 36}, 11));
        },
        Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Cross() {
    auto s = Make("Cross", 128);
    Painter p(*s);
    p.fill(
        [](Vec2 q) {
            return Union(Segment(q, {-40, -40}, {40, 40}, 11), Segment(q, {-40, 40}, {40, -40}, 11));
        },
        Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Plus() {
    auto s = Make("Plus", 128);
    Painter p(*s);
    p.fill([](Vec2 q) { return Union(Box(q, {48, 12}, 6), Box(q, {12, 48}, 6)); }, Color{1, 1, 1, 1});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Coin() {
    auto s = Make("Coin", 128);
    Painter p(*s);
    p.fill([](Vec2 q) { return Circle(q + Vec2{0, 4}, 58); }, Rgb(0xC98A10));  // the rim's thickness
    // Covers the darker disc painted before it except for a crescent at the bottom, which reads as
    // the coin's thickness.
    p.fill([](Vec2 q) { return Circle(q, 58); }, Rgb(0xF2B61F));
    p.fill([](Vec2 q) { return Circle(q, 46); },
           [](Vec2 q) {
               // Lit from the top-left.
               const float t = std::clamp(0.5f + (q.y - q.x) / 140, 0.0f, 1.0f);
               // At (-35, 35) t is 1 and gives the lighter gold; at (35, -35) it is 0 and gives
               // the darker one.
               return math::Lerp(Rgb(0xE9A514), Rgb(0xFFD54A), t);
           });
    // Drawn over the boundary of the inner disc, so the line hides the change of colour there.
    p.fill([](Vec2 q) { return std::fabs(Circle(q, 46)) - 2; }, Rgb(0xC98A10));
    p.fill(Glyph('$', 78, {0, 0}), Rgb(0xB8790A));
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Cash() {
    // Not square, so it is built without Make; the half sizes are 80 and 48.
    auto s = std::make_shared<Sprite>("Cash", 160, 96);
    Painter p(*s);
    p.fill([](Vec2 q) { return Box(q, {78, 46}, 10); }, Rgb(0x2E9E4F));
    p.fill([](Vec2 q) { return std::fabs(Box(q, {66, 34}, 6)) - 2.5f; }, Rgb(0x8CE0A4));
    p.fill([](Vec2 q) { return Circle(q, 26); }, Rgb(0x5CC77C));
    p.fill(Glyph('$', 44, {0, 0}), Rgb(0x1D6E35));
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Gift() {
    auto s = Make("Gift", 128);
    Painter p(*s);
    const Color red = Rgb(0xE5383B), darkRed = Rgb(0xB3222A), gold = Rgb(0xFFC93C);
    // Bow loops behind the lid.
    p.fill([](Vec2 q) { return Union(Circle(q - Vec2{-18, 36}, 17), Circle(q - Vec2{18, 36}, 17)); }, gold);
    // Smaller discs in the dark colour make the gold ones look like loops. The box and lid painted
    // next cover their lower parts.
    p.fill([](Vec2 q) { return Union(Circle(q - Vec2{-18, 36}, 7), Circle(q - Vec2{18, 36}, 7)); }, darkRed);
    p.fill([](Vec2 q) { return Box(q - Vec2{0, -18}, {46, 40}, 6); }, red);
    p.fill([](Vec2 q) { return Box(q - Vec2{0, 20}, {54, 12}, 5); }, darkRed);
    p.fill(
        [](Vec2 q) {
            return Union(Box(q - Vec2{0, -10}, {10, 52}), Box(q - Vec2{0, 20}, {54, 5}));
        },
        gold);
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Lock() {
    auto s = Make("Lock", 128);
    Painter p(*s);
    const Color steel = Rgb(0xB8C2CC), body = Rgb(0xF2B61F), dark = Rgb(0x5B3A06);
    // The second argument is negative above y 14, so only the upper arch of the ring is kept.
    p.fill([](Vec2 q) { return Intersect(std::fabs(Circle(q - Vec2{0, 16}, 30)) - 8, -(q.y - 14)); }, steel);
    p.fill(
        [](Vec2 q) {
            // The legs are 16 wide, like the ring's stroke, and reach up to y 16, so they overlap
            // the arch by 2 and leave no seam. The body hides their lower ends.
            return Union(Box(q - Vec2{-30, 4}, {8, 12}), Box(q - Vec2{30, 4}, {8, 12}));
        },
        steel);
    p.fill([](Vec2 q) { return Box(q - Vec2{0, -24}, {50, 36}, 10); }, body);
    p.fill(
        [](Vec2 q) {
            return Union(Circle(q - Vec2{0, -16}, 9), Box(q - Vec2{0, -34}, {4, 14}, 2));
        },
        dark);
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Cup() {
    auto s = Make("Cup", 128);
    Painter p(*s);
    const std::vector<Vec2> body{{-38, 30}, {38, 30}, {28, -58}, {-28, -58}};
    // The upper corners lie on the cup's slanted sides, about 35 out at y 4, so the juice follows
    // the wall; keep them in step with the body.
    const std::vector<Vec2> juice{{-35, 4}, {35, 4}, {28, -58}, {-28, -58}};
    // Painted first so that the cup and its lid cover the lower end.
    p.fill([](Vec2 q) { return Segment(q, {8, 30}, {24, 62}, 5); }, Rgb(0xFF5D73));  // straw
    p.fill([body](Vec2 q) { return Polygon(q, body); }, Rgb(0xF7F7F7));
    p.fill([juice](Vec2 q) { return Polygon(q, juice); }, Rgb(0xFF7A59));
    p.fill([](Vec2 q) { return Box(q - Vec2{0, 34}, {44, 8}, 4); }, Rgb(0xE0E0E0));
    p.finish();
    return s;
}

// --- faces: a round face with eyes and a mouth that shows the mood ------------------------------------

constexpr float kFaceRadius = 58;

void FaceBase(Painter& p, Color skin) {
    // Three units wider than the skin disc painted over it, which leaves an outline.
    p.fill([](Vec2 q) { return Circle(q, kFaceRadius + 3); }, Rgb(0x5A3A10));
    p.fill([](Vec2 q) { return Circle(q, kFaceRadius); }, skin);
}

void OpenEyes(Painter& p) {
    for (float x : {-20.0f, 20.0f})
        p.fill([x](Vec2 q) { return Circle(q - Vec2{x, 14}, 8); }, Rgb(0x3B2410));
}

// A stroked arc of the circle at `centre` with radius `r`, kept to the part below (or above) `cutY`.
Sdf Arc(Vec2 centre, float r, float cutY, bool below, float halfThickness = 5) {
    // Captures by value, since the function is called after these parameters are gone. Fill treats
    // negative as inside, so the cut is q.y - cutY to keep the lower part and the reverse to keep
    // the upper.
    return [=](Vec2 q) {
        const float ring = std::fabs(Circle(q - centre, r)) - halfThickness;
        return Intersect(ring, below ? q.y - cutY : cutY - q.y);
    };
}

Sdf Smile() {
    // The bottom of a circle, lowest at y -30 and cut at -10, so the ends turn up. The frown uses
    // the top of a lower circle instead.
    return Arc({0, 2}, 32, -10, true);
}
Sdf Frown() {
    return Arc({0, -56}, 28, -38, false);
}

void Drop(Painter& p, Vec2 at, float r) {
    const Color blue = Rgb(0x4FB3FF);
    p.fill([at, r](Vec2 q) { return Circle(q - at, r); }, blue);
    // A thin stroke upwards from the disc's centre makes the tail; for radius 9 it is 17.1 long.
    p.fill([at, r](Vec2 q) { return Segment(q, at, at + Vec2{0, r * 1.9f}, r * 0.25f); }, blue);
}

const Color kFaceYellow = Rgb(0xFFD23F);
const Color kFaceInk = Rgb(0x3B2410);

// A face of `skin` colour with open eyes; `mood` paints the mouth and whatever else shows the mood.
std::shared_ptr<Sprite> Face(const char* name, Color skin, const std::function<void(Painter&)>& mood) {
    auto s = Make(name, 128);
    Painter p(*s);
    FaceBase(p, skin);
    OpenEyes(p);
    // Runs after the eyes, so a mood can paint over them as well as over the skin.
    mood(p);
    p.finish();
    return s;
}

std::shared_ptr<Sprite> FaceHappy() {
    return Face("FaceHappy", kFaceYellow, [](Painter& p) { p.fill(Smile(), kFaceInk); });
}

std::shared_ptr<Sprite> FaceSad() {
    return Face("FaceSad", kFaceYellow, [](Painter& p) { p.fill(Frown(), kFaceInk); });
}

std::shared_ptr<Sprite> FaceAngry() {
    return Face("FaceAngry", Rgb(0xF0553A), [](Painter& p) {
        const Color dark = Rgb(0x3B1208);
        // The inner end is 10 lower than the outer one, which makes the brow scowl; the next fill
        // mirrors it.
        p.fill([](Vec2 q) { return Segment(q, {-34, 36}, {-9, 26}, 5); }, dark);
        p.fill([](Vec2 q) { return Segment(q, {34, 36}, {9, 26}, 5); }, dark);
        p.fill(Frown(), dark);
    });
}

std::shared_ptr<Sprite> FaceCry() {
    return Face("FaceCry", kFaceYellow, [](Painter& p) {
        p.fill(Arc({0, -62}, 30, -40, false), kFaceInk);
        for (float x : {-22.0f, 22.0f})
            Drop(p, {x, -12}, 9);
    });
}

std::shared_ptr<Sprite> FaceDrool() {
    // An open grin with the tongue out and a drop at its corner.
    return Face("FaceDrool", kFaceYellow, [](Painter& p) {
        // Keeps the part of the disc below y -8, giving the mouth a flat top. The tongue and drop
        // must follow it to show on top.
        p.fill([](Vec2 q) { return Intersect(Circle(q - Vec2{0, -6}, 30), q.y + 8); }, Rgb(0x7A2A1A));
        p.fill([](Vec2 q) { return Circle(q - Vec2{6, -30}, 11); }, Rgb(0xFF7A8A));
        Drop(p, {26, -36}, 8);
    });
}

// A chair seen from the side: asks for a seat.
std::shared_ptr<Sprite> Chair() {
    auto s = Make("Chair", 128);
    Painter p(*s);
    const Color wood = Rgb(0xB9773A);
    p.fill([](Vec2 q) { return Box(q - Vec2{-24, 18}, {8, 44}, 3); }, wood);   // back
    p.fill([](Vec2 q) { return Box(q - Vec2{4, -4}, {36, 8}, 3); }, wood);     // seat
    // The legs reach up to y -8 and the seat down to -12, so the parts overlap and, in one colour,
    // show no gap.
    p.fill([](Vec2 q) { return Box(q - Vec2{-24, -34}, {6, 26}, 2); }, wood);  // legs
    p.fill([](Vec2 q) { return Box(q - Vec2{32, -34}, {6, 26}, 2); }, wood);
    p.finish();
    return s;
}

std::shared_ptr<Sprite> JoystickBase() {
    auto s = Make("JoystickBase", 256);
    Painter p(*s);
    p.fill([](Vec2 q) { return Circle(q, 124); }, Color{0, 0, 0, 0.28f});
    // The rim spans 114 to 122, inside the dark disc. Blending 0.75 over 0.28 gives it an alpha of
    // 0.82.
    p.fill([](Vec2 q) { return std::fabs(Circle(q, 118)) - 4; }, Color{1, 1, 1, 0.75f});
    p.finish();
    return s;
}

std::shared_ptr<Sprite> JoystickKnob() {
    auto s = Make("JoystickKnob", 128);
    Painter p(*s);
    p.fill([](Vec2 q) { return Circle(q + Vec2{0, 3}, 58); }, Color{0, 0, 0, 0.25f});
    // Hides the translucent disc below it except for a strip at the lower edge, which looks like a
    // shadow.
    p.fill([](Vec2 q) { return Circle(q, 58); },
           [](Vec2 q) {
               const float t = std::clamp(0.5f + q.y / 120, 0.0f, 1.0f);
               return math::Lerp(Rgb(0xD9DEE3), Rgb(0xFFFFFF), t);
           });
    p.finish();
    return s;
}

// --- produce and vehicles: icons for places and products -------------------------------------------

std::shared_ptr<Sprite> Melon() {
    auto s = Make("Melon", 128);
    Painter p(*s);
    // A slice: the rind's arc under the red flesh, with a row of seeds.
    const auto half = [](Vec2 q, float r) { return Intersect(Circle(q - Vec2{0, 20}, r), q.y - 20); };
    // The three half discs share the flat top at y 20 and are painted from large to small, leaving
    // bands of 8 and 6 units as rind.
    p.fill([half](Vec2 q) { return half(q, 60); }, Rgb(0x2F8A3A));
    p.fill([half](Vec2 q) { return half(q, 52); }, Rgb(0xE9F5D0));
    p.fill([half](Vec2 q) { return half(q, 46); }, Rgb(0xF2475A));
    for (float x : {-24.0f, -8.0f, 8.0f, 24.0f})
        p.fill([x](Vec2 q) { return Circle(q - Vec2{x, 2 - std::fabs(x) * 0.3f}, 4); }, Rgb(0x3B2410));
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Strawberry() {
    auto s = Make("Strawberry", 128);
    Painter p(*s);
    const std::vector<Vec2> berry{{-44, 20}, {44, 20}, {0, -58}};
    p.fill(
        [berry](Vec2 q) {
            // The widened triangle gives the pointed bottom and the disc rounds off the shoulders;
            // as one union they are filled without an inner edge.
            return Union(Polygon(q, berry) - 10, Circle(q - Vec2{0, 14}, 44));
        },
        Rgb(0xE0303F));
    for (Vec2 seed : {Vec2{-20, 16}, Vec2{0, 24}, Vec2{20, 16}, Vec2{-12, -6}, Vec2{12, -6}, Vec2{0, -28}})
        p.fill([seed](Vec2 q) { return Circle(q - seed, 3.5f); }, Rgb(0xF6E27A));
    p.fill(
        [](Vec2 q) {
            return Union(Union(Circle(q - Vec2{-18, 52}, 12), Circle(q - Vec2{18, 52}, 12)),
                         Circle(q - Vec2{0, 56}, 12));
        },
        Rgb(0x3F9A45));
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Banana() {
    auto s = Make("Banana", 128);
    Painter p(*s);
    // A crescent: a disc with an offset disc taken out of it.
    const auto crescent = [](Vec2 q) {
        // The first disc reaches down to y -36 and the one removed to -12, so the crescent is 24
        // thick in the middle and thins towards its ends.
        return Intersect(Circle(q - Vec2{0, 18}, 54), -Circle(q - Vec2{0, 44}, 56));
    };
    p.fill(crescent, Rgb(0xF5D547));
    p.fill([](Vec2 q) { return Circle(q - Vec2{-52, 6}, 6); }, Rgb(0x6B4A1E));
    p.fill([](Vec2 q) { return Circle(q - Vec2{52, 6}, 6); }, Rgb(0x6B4A1E));
    p.finish();
    return s;
}

std::shared_ptr<Sprite> Car() {
    auto s = Make("Car", 128);
    Painter p(*s);
    p.fill([](Vec2 q) { return Box(q - Vec2{0, -6}, {56, 20}, 8); }, Rgb(0xE5383B));
    p.fill([](Vec2 q) { return Box(q - Vec2{-4, 22}, {32, 16}, 8); }, Rgb(0xE5383B));
    p.fill([](Vec2 q) { return Box(q - Vec2{-4, 22}, {24, 10}, 4); }, Rgb(0xBFE6F5));
    for (float x : {-32.0f, 32.0f}) {
        // Wheels come after the body so that they overlap its lower edge, and each hub after its
        // tyre.
        p.fill([x](Vec2 q) { return Circle(q - Vec2{x, -28}, 14); }, Rgb(0x2B2B2B));
        p.fill([x](Vec2 q) { return Circle(q - Vec2{x, -28}, 6); }, Rgb(0xB8C2CC));
    }
    p.finish();
    return s;
}

// The size must match the list: with fewer entries the rest would hold null names, which the
// lookups below would read. Each key should equal the name its maker gives the sprite, as lookups
// use the key while the sprite reports its own.
const std::array<std::pair<const char*, Maker>, 29> kBuiltIns{{
    {"White", White},
    {"RoundedRect", RoundedRect},
    {"RoundedOutline", RoundedOutline},
    {"Shadow", Shadow},
    {"Circle", CircleSprite},
    {"Ring", Ring},
    {"Star", Star},
    {"Triangle", Triangle},
    {"Arrow", Arrow},
    {"Check", Check},
    {"Cross", Cross},
    {"Plus", Plus},
    {"Coin", Coin},
    {"Cash", Cash},
    {"Gift", Gift},
    {"Lock", Lock},
    {"Cup", Cup},
    {"FaceHappy", FaceHappy},
    {"FaceSad", FaceSad},
    {"FaceAngry", FaceAngry},
    {"FaceCry", FaceCry},
    {"FaceDrool", FaceDrool},
    {"Chair", Chair},
    {"JoystickBase", JoystickBase},
    {"JoystickKnob", JoystickKnob},
    {"Melon", Melon},
    {"Strawberry", Strawberry},
    {"Banana", Banana},
    {"Car", Car},
}};

}  // namespace

const std::vector<std::string>& Sprite::builtInNames() {
    // Built on the first call and kept, in the table's order, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, maker] : kBuiltIns)
            n.emplace_back(name);
        return n;
    }();
    return names;
}

// Paints a new sprite at each call; sharing comes from the cache in Sprite::load, which does not
// store the null given for an unknown name.
std::shared_ptr<Sprite> PaintBuiltInSprite(std::string_view name) {
    for (const auto& [n, maker] : kBuiltIns)
        if (name == n) return maker();
    return nullptr;
}

}  // namespace platform
