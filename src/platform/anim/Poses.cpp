/*
 * Holds the procedural poses and the table that finds them by name. Each pose is a function of the
 * state's time and "V" that writes turns, moves and scales into the pose it is given; it keeps
 * nothing between calls, so the same input gives the same motion. Small helpers turn degrees into
 * signed axis angles and time into waves, and Breathe() and Stride() supply the breathing and leg
 * motion that several poses share.
 */
#include "platform/anim/Poses.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

using math::kPi;
constexpr float kTau = 2 * kPi;

// Angles in degrees about each part's own axes. A hanging limb swings forward for negative x; the body
// and head lean forward for positive x; a right arm rises sideways for positive z, a left arm for
// negative z.
Vec3 Forward(float degrees) {
    return {-degrees, 0, 0};
}
Vec3 Lean(float degrees) {
    return {degrees, 0, 0};
}
Vec3 Outward(RigPart arm, float degrees) {
    // Mirrors one angle for both sides: 10 gives z 10 on the right and -10 on the left, so both
    // arms move away from the body.
    return {0, 0, arm == RigPart::ArmR || arm == RigPart::ForearmR ? degrees : -degrees};
}

float Wave(float time, float hertz, float offset = 0) {
    // Runs from -1 to 1. Callers that take its absolute value get two beats a cycle; those that
    // cut it at 0 get one beat and then a rest of half a cycle.
    return std::sin(kTau * hertz * time + offset);
}

void Breathe(const PoseInput& in, Pose& out, float depth = 1) {
    // One breath takes 3.2 seconds. Depth scales the movement but not the arms' resting 3 degrees,
    // which remain at depth 0.
    const float breath = Wave(in.time, 1 / 3.2f);
    out.move(RigPart::Body, {0, 0.008f * depth * breath, 0});
    out.turn(RigPart::Head, Lean(1.5f * depth * breath));
    out.turn(RigPart::ArmL, Outward(RigPart::ArmL, 3 + breath * depth));
    out.turn(RigPart::ArmR, Outward(RigPart::ArmR, 3 + breath * depth));
}

// Legs (and unless told otherwise, arms) of a stride; "V" sets how far along walking and running.
void Stride(const PoseInput& in, Pose& out, bool arms) {
    // The first half of "V" brings in the walk, the second blends it into a run. At 0.25 walk is
    // 0.5 and run 0; at 0.75 walk is 1 and run 0.5, giving 2.15 strides a second and legs swinging
    // 36.5 degrees.
    const float walk = math::Clamp01(in.v / 0.5f);
    const float run = math::Clamp01((in.v - 0.5f) / 0.5f);
    if (walk <= 0) return;
    const float hertz = math::Lerp(1.7f, 2.6f, run);
    const float phase = kTau * hertz * in.time;
    const float s = std::sin(phase);
    const float c = std::cos(phase);
    const float legs = walk * math::Lerp(28, 45, run);
    out.turn(RigPart::LegL, Forward(legs * s));
    out.turn(RigPart::LegR, Forward(-legs * s));
    // Knees bend while the leg travels back under the body.
    const float knee = walk * math::Lerp(12, 55, run);
    out.turn(RigPart::ShinL, Lean(knee * std::max(0.0f, -c)));
    out.turn(RigPart::ShinR, Lean(knee * std::max(0.0f, c)));
    // The cosine is largest when the legs pass each other, so the body is highest then and lowest
    // at full stride, twice a cycle.
    out.move(RigPart::Body, {0, walk * math::Lerp(0.025f, 0.06f, run) * std::fabs(c), 0});
    out.turn(RigPart::Body, Lean(run * 8));
    if (!arms) return;
    const float swing = walk * math::Lerp(22, 50, run);
    // The signs are the reverse of the legs', so each arm swings against the leg on its own side.
    out.turn(RigPart::ArmL, Forward(-swing * s));
    out.turn(RigPart::ArmR, Forward(swing * s));
    const Vec3 elbows = Forward(walk * math::Lerp(10, 70, run));
    out.turn(RigPart::ForearmL, elbows);
    out.turn(RigPart::ForearmR, elbows);
}

void Idle(const PoseInput& in, Pose& out) {
    Breathe(in, out);
}

void Locomotion(const PoseInput& in, Pose& out) {
    // Breathing fades as the stride comes in: full depth at "V" 0, half at 0.25, none from 0.5.
    Breathe(in, out, 1 - math::Clamp01(in.v / 0.5f));
    Stride(in, out, true);
}

void Carry(const PoseInput& in, Pose& out) {
    // Without arms, so that the stride's swing does not disturb the hold below. At "V" 0 it adds
    // nothing and only the arms are posed.
    Stride(in, out, false);
    for (RigPart arm : {RigPart::ArmL, RigPart::ArmR})
        out.turn(arm, Forward(75) + Outward(arm, -6));
    out.turn(RigPart::ForearmL, Forward(20));
    out.turn(RigPart::ForearmR, Forward(20));
}

void Sit(const PoseInput& in, Pose& out) {
    Breathe(in, out, 0.6f);
    out.turn(RigPart::LegL, Forward(90));
    out.turn(RigPart::LegR, Forward(90));
    // Equal and opposite to the legs' 90 degrees, so a shin carried by its leg points straight
    // down.
    out.turn(RigPart::ShinL, Lean(90));
    out.turn(RigPart::ShinR, Lean(90));
    out.turn(RigPart::ArmL, Forward(25));
    out.turn(RigPart::ArmR, Forward(25));
    out.turn(RigPart::ForearmL, Forward(40));
    out.turn(RigPart::ForearmR, Forward(40));
}

void Drink(const PoseInput& in, Pose& out) {
    Breathe(in, out, 0.6f);
    // The cup comes up to the mouth and the head tips back at each sip.
    const float sip = std::max(0.0f, Wave(in.time, 0.5f));
    // The sip peaks half a second into each two-second cycle, with the arm at 70 degrees and the
    // head back by 10; the second half of the cycle is still.
    out.turn(RigPart::ArmR, Forward(55 + 15 * sip));
    out.turn(RigPart::ForearmR, Forward(105));
    out.turn(RigPart::Head, Lean(-10 * sip));
}

void Eat(const PoseInput& in, Pose& out) {
    Breathe(in, out, 0.6f);
    const float bite = std::max(0.0f, Wave(in.time, 1));
    out.turn(RigPart::ArmR, Forward(45 + 30 * bite));
    out.turn(RigPart::ForearmR, Forward(90));
    // Twice the rate of the bites, so the head nods between 0 and 20 degrees two times for each
    // one.
    out.turn(RigPart::Head, Lean(10 + 10 * Wave(in.time, 2)));
}

void Waving(const PoseInput& in, Pose& out) {
    Breathe(in, out);
    const float wave = Wave(in.time, 2.5f);
    out.turn(RigPart::ArmR, Outward(RigPart::ArmR, 150 + 12 * wave));
    out.turn(RigPart::ForearmR, Outward(RigPart::ForearmR, 20 * wave));
    out.turn(RigPart::Head, {0, 0, -4});
}

void Bow(const PoseInput& in, Pose& out) {
    // Down and up again every two seconds.
    const float depth = 0.5f - 0.5f * std::cos(kTau * in.time / 2);
    // Depth is 0 at the start, 1 after one second and 0 again after two, so the body reaches 45
    // degrees and returns smoothly.
    out.turn(RigPart::Body, Lean(45 * depth));
    out.turn(RigPart::Head, Lean(15 * depth));
    // The arms keep hanging while the body bends.
    out.turn(RigPart::ArmL, Lean(-45 * depth));
    out.turn(RigPart::ArmR, Lean(-45 * depth));
}

void Sad(const PoseInput& in, Pose& out) {
    Breathe(in, out, 0.5f);
    out.turn(RigPart::Head, Lean(25));
    out.turn(RigPart::Body, Lean(8));
    out.turn(RigPart::ArmL, Outward(RigPart::ArmL, -2));
    out.turn(RigPart::ArmR, Outward(RigPart::ArmR, -2));
}

void Happy(const PoseInput& in, Pose& out) {
    out.move(RigPart::Body, {0, 0.06f * std::fabs(Wave(in.time, 0.75f)), 0});
    const float wave = Wave(in.time, 1.5f);
    // The wave has opposite signs on the two arms: one rises to 50 degrees as the other sinks to
    // 20.
    out.turn(RigPart::ArmL, Outward(RigPart::ArmL, 35 + 15 * wave));
    out.turn(RigPart::ArmR, Outward(RigPart::ArmR, 35 - 15 * wave));
    out.turn(RigPart::Head, Lean(-8));
}

void Punch(const PoseInput& in, Pose& out) {
    // One arm after the other, a punch every 0.35 s.
    const float left = std::max(0.0f, Wave(in.time, 1 / 0.7f));
    const float right = std::max(0.0f, -Wave(in.time, 1 / 0.7f));
    // Only one of left and right is above 0 at a time. At 0.175 s left is 1: its arm reaches 85
    // degrees with the forearm straight, while the right holds its guard at 20 and 70.
    out.turn(RigPart::ArmL, Forward(20 + 65 * left));
    out.turn(RigPart::ArmR, Forward(20 + 65 * right));
    out.turn(RigPart::ForearmL, Forward(70 * (1 - left)));
    out.turn(RigPart::ForearmR, Forward(70 * (1 - right)));
    out.turn(RigPart::Body, {0, 12 * (left - right), 0});
}

void ZombieWalk(const PoseInput& in, Pose& out) {
    const float step = Wave(in.time, 1.1f);
    // Never below 0.4, so the legs still shuffle by 8 degrees at "V" 0 and reach 20 at 1.
    const float stride = 0.4f + 0.6f * math::Clamp01(in.v);
    out.turn(RigPart::LegL, Forward(20 * stride * step));
    out.turn(RigPart::LegR, Forward(-20 * stride * step));
    out.turn(RigPart::Body, {4, 0, 6 * step});
    out.turn(RigPart::Head, {10, 0, 12});
    for (RigPart arm : {RigPart::ArmL, RigPart::ArmR})
        out.turn(arm, Forward(85 + 4 * step) + Outward(arm, 8));
}

void ZombiePunch(const PoseInput& in, Pose& out) {
    const float swing = Wave(in.time, 1.4f);
    out.turn(RigPart::Body, Lean(10));
    out.turn(RigPart::ArmL, Forward(70 + 25 * swing));
    out.turn(RigPart::ArmR, Forward(70 - 25 * swing));
    out.turn(RigPart::Head, {10, 0, 12});
}

void Action(const PoseInput& in, Pose& out) {
    const float pump = std::fabs(Wave(in.time, 1.5f));
    // Squashes and recovers three times a second: at the peak the height is 0.9 and the width
    // 1.06.
    out.scaleRoot({1 + 0.06f * pump, 1 - 0.1f * pump, 1 + 0.06f * pump});
}

// Poses nothing, yet it is a real function, so findPose() does not return null for it as it does
// for an unknown name.
void Rest(const PoseInput&, Pose&) {}

void Bounce(const PoseInput& in, Pose& out) {
    const float hop = std::fabs(Wave(in.time, 0.6f));
    out.scaleRoot(Vec3{1 + 0.18f * hop});
    out.turnRoot({0, 0, 5 * Wave(in.time, 0.8f)});
}

void Flash(const PoseInput& in, Pose& out) {
    // A quick swell at the start of every second, still in between.
    const float u = in.time - std::floor(in.time);
    // The cap at 1 ends the half wave at 0.35 s, where the sine is back to 0. The peak, 1.25 times
    // the size, comes at 0.175 s.
    out.scaleRoot(Vec3{1 + 0.25f * std::sin(kPi * std::min(u / 0.35f, 1.0f))});
}

// A new pose needs an entry here to be found by name. Several names may share one function; the
// walking names do, since "V" sets the gait.
const std::pair<std::string_view, PoseFunction> kPoses[] = {
    {"Idle", Idle},
    {"Move", Locomotion},
    {"Walk", Locomotion},
    {"Run", Locomotion},
    {"Carry", Carry},
    {"Sit", Sit},
    {"Drink", Drink},
    {"Eat", Eat},
    {"Wave", Waving},
    {"Waving", Waving},
    {"Bow", Bow},
    {"Sad", Sad},
    {"Happy", Happy},
    {"Punch", Punch},
    {"ZombieMove", ZombieWalk},
    {"ZombieWalk", ZombieWalk},
    {"Zombie_Punching", ZombiePunch},
    {"Action", Action},
    {"Rest", Rest},
    {"Bounce", Bounce},
    {"Flash", Flash},
};

}  // namespace

PoseFunction findPose(std::string_view name) {
    // The match is exact, including case, and the first entry with the name wins.
    for (auto& [poseName, fn] : kPoses)
        if (poseName == name) return fn;
    return nullptr;
}

std::vector<std::string_view> poseNames() {
    std::vector<std::string_view> names;
    // Follows the table's order and lists shared poses under each of their names. The views point
    // at string literals, so they outlive the returned vector.
    for (auto& entry : kPoses)
        names.push_back(entry.first);
    return names;
}

}  // namespace platform
