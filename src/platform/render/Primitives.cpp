// The built-in meshes, made on first use and shared by every renderer.

#include "platform/render/Mesh.h"

#include <cmath>
#include <functional>
#include <map>

namespace platform {

namespace {

constexpr int kSegments = 24;
constexpr float kTau = 2.0f * math::kPi;

Vec3 Around(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

// A disc facing up or down at height y.
void Disc(Mesh::Builder& b, float radius, float y, bool up, int segments = kSegments) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const uint32_t center = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t prev = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        const uint32_t v =
            b.vertex(Around(a, radius, y), n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        if (i > 0) b.triangle(center, prev, v);
        prev = v;
    }
}

// The side of a (possibly tapered) tube from (r0, y0) to (r1, y1); inward flips the normals.
void Tube(Mesh::Builder& b, float r0, float y0, float r1, float y1, bool inward = false,
          int segments = kSegments) {
    // The side normal of a cone leans by the slope of its profile.
    const float slope = (r0 - r1) / (y1 - y0);
    uint32_t prevLo = 0, prevHi = 0;
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        Vec3 n = Vec3{std::sin(a), slope, std::cos(a)};
        if (inward) n = -n;
        const float u = static_cast<float>(i) / segments;
        const uint32_t lo = b.vertex(Around(a, r0, y0), n, {u, 0});
        const uint32_t hi = b.vertex(Around(a, r1, y1), n, {u, 1});
        if (i > 0) b.quad(prevLo, lo, hi, prevHi);
        prevLo = lo;
        prevHi = hi;
    }
}

// Rings of a sphere of `radius` centred at (0, cy, 0) between the polar angles theta0 and theta1
// (0 is the top); v runs from vBottom to vTop over that band.
void SphereBand(Mesh::Builder& b, float radius, float cy, float theta0, float theta1, int rings, float vTop,
                float vBottom) {
    std::vector<uint32_t> prev;
    for (int r = 0; r <= rings; ++r) {
        const float t = theta0 + (theta1 - theta0) * r / rings;
        const float v = vTop + (vBottom - vTop) * r / rings;
        std::vector<uint32_t> ring;
        for (int i = 0; i <= kSegments; ++i) {
            const float a = kTau * i / kSegments;
            const Vec3 n{std::sin(t) * std::sin(a), std::cos(t), std::sin(t) * std::cos(a)};
            ring.push_back(b.vertex(Vec3{0, cy, 0} + n * radius, n, {static_cast<float>(i) / kSegments, v}));
        }
        if (r > 0)
            for (int i = 0; i < kSegments; ++i)
                b.quad(prev[i], prev[i + 1], ring[i + 1], ring[i]);
        prev = std::move(ring);
    }
}

void BuildBox(Mesh::Builder& b) {
    b.box({0, 0, 0}, {1, 1, 1});
}

void BuildPlane(Mesh::Builder& b) {
    b.face({-0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

void BuildQuad(Mesh::Builder& b) {
    b.face({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
}

void BuildSphere(Mesh::Builder& b) {
    SphereBand(b, 0.5f, 0, 0, math::kPi, 16, 1, 0);
}

void BuildCylinder(Mesh::Builder& b) {
    Tube(b, 0.5f, -0.5f, 0.5f, 0.5f);
    Disc(b, 0.5f, 0.5f, true);
    Disc(b, 0.5f, -0.5f, false);
}

void BuildCone(Mesh::Builder& b) {
    // The apex ring has zero radius; its normals still lean out, which shades the cone smoothly.
    Tube(b, 0.5f, -0.5f, 0.0f, 0.5f);
    Disc(b, 0.5f, -0.5f, false);
}

void BuildCapsule(Mesh::Builder& b) {
    SphereBand(b, 0.5f, 0.5f, 0, math::kPi / 2, 8, 1, 0.75f);
    Tube(b, 0.5f, -0.5f, 0.5f, 0.5f);
    SphereBand(b, 0.5f, -0.5f, math::kPi / 2, math::kPi, 8, 0.25f, 0);
}

// An open paper cup, narrower at the bottom, with an inner wall and floor so it reads from above.
void BuildCup(Mesh::Builder& b) {
    const float bottom = 0.32f, top = 0.42f, wall = 0.03f;
    Tube(b, bottom, -0.5f, top, 0.5f);
    Disc(b, bottom, -0.5f, false);
    Tube(b, bottom - wall, -0.44f, top - wall, 0.5f, true);
    Disc(b, bottom - wall, -0.44f, true);
    // The rim joining outer and inner walls.
    uint32_t prevOut = 0, prevIn = 0;
    for (int i = 0; i <= kSegments; ++i) {
        const float a = kTau * i / kSegments;
        const uint32_t o = b.vertex(Around(a, top, 0.5f), {0, 1, 0}, {0, 0});
        const uint32_t in = b.vertex(Around(a, top - wall, 0.5f), {0, 1, 0}, {0, 1});
        if (i > 0) b.quad(prevOut, o, in, prevIn);
        prevOut = o;
        prevIn = in;
    }
}

// A stack of notes with a paper band round its middle (part 1).
void BuildCashBundle(Mesh::Builder& b) {
    b.box({0, 0, 0}, {1, 0.2f, 0.5f});
    b.beginPart();
    b.setColor({0.85f, 0.85f, 0.85f, 1});
    b.box({0, 0, 0}, {0.22f, 0.22f, 0.52f});
}

// A wooden crate: panels (part 0) inside a frame of beams along its edges (part 1).
void BuildCrate(Mesh::Builder& b) {
    b.box({0, 0, 0}, {0.96f, 0.96f, 0.96f});
    b.beginPart();
    b.setColor({0.75f, 0.75f, 0.75f, 1});
    const float t = 0.12f, e = 0.5f - t / 2;
    for (float u : {-e, e})
        for (float v : {-e, e}) {
            b.box({0, u, v}, {1, t, t});
            b.box({u, 0, v}, {t, 1, t});
            b.box({u, v, 0}, {t, t, 1});
        }
}

using BuildFn = void (*)(Mesh::Builder&);
const std::vector<std::pair<std::string, BuildFn>>& Builders() {
    static const std::vector<std::pair<std::string, BuildFn>> list = {
        {"Box", BuildBox},         {"Sphere", BuildSphere}, {"Cylinder", BuildCylinder},
        {"Capsule", BuildCapsule}, {"Cone", BuildCone},     {"Plane", BuildPlane},
        {"Quad", BuildQuad},       {"Cup", BuildCup},       {"CashBundle", BuildCashBundle},
        {"Crate", BuildCrate},
    };
    return list;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::builtin(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    for (const auto& [builtinName, build] : Builders()) {
        if (builtinName != name) continue;
        auto mesh = std::make_shared<Mesh>();
        mesh->path = builtinName;
        Mesh::Builder builder(*mesh);
        build(builder);
        builder.finish();
        made.emplace(builtinName, mesh);
        return mesh;
    }
    return nullptr;
}

const std::vector<std::string>& Mesh::builtinNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Builders())
            out.push_back(entry.first);
        return out;
    }();
    return names;
}

}  // namespace platform
