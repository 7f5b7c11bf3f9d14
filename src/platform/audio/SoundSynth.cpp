#include "platform/audio/SoundSynth.h"

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

constexpr float kTau = 2 * math::kPi;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

enum class Shape { Sine, Triangle, Square, Saw };

float Oscillate(Shape shape, float phase) {  // phase in cycles
    const float f = phase - std::floor(phase);
    switch (shape) {
        case Shape::Sine:
            return std::sin(kTau * f);
        case Shape::Triangle:
            return 4 * std::fabs(f - 0.5f) - 1;
        case Shape::Square:
            return f < 0.5f ? 1.0f : -1.0f;
        default:
            return 2 * f - 1;
    }
}

// Writes sounds into a buffer of fixed length; times in seconds.
class Synth {
public:
    explicit Synth(float seconds, uint32_t seed = 1)
        : samples_(static_cast<size_t>(seconds * kRate), 0.0f), noise_(seed) {}

    // A tone gliding from f0 to f1 Hz, with a linear attack and an exponential-ish release.
    Synth& tone(float start, float length, float f0, float f1, float gain, Shape shape = Shape::Sine,
                float attack = 0.005f) {
        double phase = 0;
        forSpan(start, length, [&](size_t i, float t) {
            const float freq = f0 + (f1 - f0) * (t / length);
            phase += freq / kRate;
            samples_[i] += gain * Envelope(t, length, attack) * Oscillate(shape, static_cast<float>(phase));
        });
        return *this;
    }

    // Noise through a one-pole low-pass whose cutoff glides from c0 to c1 Hz.
    Synth& noise(float start, float length, float c0, float c1, float gain, float attack = 0.005f) {
        float low = 0;
        forSpan(start, length, [&](size_t i, float t) {
            const float cutoff = c0 + (c1 - c0) * (t / length);
            const float k = 1 - std::exp(-kTau * cutoff / kRate);
            low += k * (white() - low);
            samples_[i] += gain * Envelope(t, length, attack) * low;
        });
        return *this;
    }

    // Scales the whole sound so its loudest sample is `peak`.
    std::vector<float> finish(float peak = 0.8f) {
        float most = 0;
        for (float s : samples_)
            most = std::max(most, std::fabs(s));
        if (most > 0)
            for (float& s : samples_)
                s *= peak / most;
        return std::move(samples_);
    }

    std::vector<float>& samples() { return samples_; }
    float white() {
        // xorshift32: fast, and the same every run.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
    }

private:
    template <class Fn>
    void forSpan(float start, float length, Fn fn) {
        const size_t first = static_cast<size_t>(std::max(0.0f, start) * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        for (size_t n = 0; n < count && first + n < samples_.size(); ++n)
            fn(first + n, static_cast<float>(n) / kRate);
    }
    static float Envelope(float t, float length, float attack) {
        const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
        const float left = std::max(0.0f, 1 - t / length);
        return rise * left * left;
    }

    std::vector<float> samples_;
    uint32_t noise_;
};

std::vector<float> Error() {
    return Synth(0.42f)
        .tone(0, 0.18f, 220, 200, 0.6f, Shape::Square)
        .tone(0.2f, 0.22f, 165, 150, 0.6f, Shape::Square)
        .finish(0.6f);
}

std::vector<float> Notification() {
    return Synth(0.5f).tone(0, 0.3f, 880, 880, 0.5f).tone(0.12f, 0.38f, 1318.5f, 1318.5f, 0.5f).finish();
}

std::vector<float> Success() {
    Synth s(0.65f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        s.tone(0.08f * i, 0.3f, notes[i], notes[i], 0.5f, Shape::Triangle);
    return s.finish();
}

std::vector<float> Click() {
    return Synth(0.05f)
        .tone(0, 0.04f, 1800, 900, 0.7f, Shape::Triangle, 0.001f)
        .noise(0, 0.015f, 6000, 2000, 0.3f, 0.0005f)
        .finish(0.6f);
}

std::vector<float> Select() {
    return Synth(0.12f).tone(0, 0.11f, 660, 990, 0.6f, Shape::Triangle).finish(0.6f);
}

std::vector<float> Buy() {
    // Two coin dings and a low thump under them.
    return Synth(0.5f)
        .tone(0, 0.2f, 1568, 1568, 0.5f)
        .tone(0, 0.2f, 3136, 3136, 0.15f)
        .tone(0.09f, 0.4f, 2093, 2093, 0.5f)
        .tone(0.09f, 0.4f, 4186, 4186, 0.15f)
        .tone(0, 0.12f, 140, 70, 0.5f)
        .finish();
}

std::vector<float> NpcTalk() {
    // A babble of vowel-like blips at varying pitch.
    Synth s(0.55f, 7);
    const float pitches[] = {310, 380, 290, 420, 340, 300};
    for (int i = 0; i < 6; ++i) {
        const float start = 0.085f * i;
        s.tone(start, 0.075f, pitches[i], pitches[i] * 0.9f, 0.5f, Shape::Saw, 0.01f);
        s.tone(start, 0.075f, pitches[i] * 2.5f, pitches[i] * 2.2f, 0.15f, Shape::Sine, 0.01f);
    }
    return s.finish(0.6f);
}

std::vector<float> CashCollect() {
    return Synth(0.25f)
        .tone(0, 0.08f, 1975.5f, 1975.5f, 0.5f)
        .tone(0.05f, 0.2f, 2637, 2637, 0.5f)
        .finish(0.6f);
}

std::vector<float> CashSpend() {
    return Synth(0.14f)
        .tone(0, 0.12f, 1200, 700, 0.5f, Shape::Triangle)
        .noise(0, 0.03f, 5000, 1500, 0.2f, 0.001f)
        .finish(0.55f);
}

std::vector<float> StackPop() {
    return Synth(0.1f).tone(0, 0.09f, 700, 260, 0.7f, Shape::Sine, 0.001f).finish(0.7f);
}

std::vector<float> Pop() {
    return Synth(0.12f)
        .tone(0, 0.1f, 400, 1400, 0.7f, Shape::Sine, 0.001f)
        .noise(0, 0.02f, 3000, 800, 0.2f, 0.0005f)
        .finish(0.7f);
}

std::vector<float> Whoosh() {
    return Synth(0.45f, 3).noise(0, 0.45f, 300, 2500, 1, 0.2f).finish(0.6f);
}

std::vector<float> Blender() {
    // One second holds a whole number of cycles of every part (hum at 110 Hz, its harmonics, a 6 Hz
    // wobble), so the clip loops without a click; the grinding noise is continuous.
    Synth s(1.0f, 11);
    std::vector<float>& out = s.samples();
    float low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float wobble = 0.8f + 0.2f * std::sin(kTau * 6 * t);
        const float hum = 0.5f * Oscillate(Shape::Saw, 110 * t) + 0.25f * std::sin(kTau * 220 * t) +
                          0.15f * std::sin(kTau * 330 * t);
        low += 0.2f * (s.white() - low);
        out[i] = wobble * (hum + 0.35f * low);
    }
    return s.finish(0.5f);
}

std::vector<float> Suction() {
    // A vacuum's hum: airy noise over a low whine, breathing at 4 Hz. As with the blender, one second
    // holds whole cycles of every tone, so the clip loops without a click.
    Synth s(1.0f, 13);
    std::vector<float>& out = s.samples();
    float low = 0;
    float band = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float breath = 0.75f + 0.25f * std::sin(kTau * 4 * t);
        const float whine = 0.3f * std::sin(kTau * 150 * t) + 0.15f * Oscillate(Shape::Triangle, 450 * t);
        // Noise through two low-passes: the difference keeps the middle band, the rush of air.
        const float white = s.white();
        low += 0.35f * (white - low);
        band += 0.05f * (white - band);
        out[i] = breath * (whine + 0.9f * (low - band));
    }
    return s.finish(0.5f);
}

std::vector<float> Pour() {
    // A running stream: low rushing noise with bubbles gurgling in it. The gurgles repeat 7 and 11
    // times a second, so a second loops without a jump in their rhythm; the noise runs on a little
    // past the second and that run-on is faded into the start, so the loop does not click either.
    const size_t length = static_cast<size_t>(kRate);
    const size_t blend = static_cast<size_t>(0.01f * kRate);
    Synth s(1.01f, 13);
    std::vector<float>& out = s.samples();
    float low = 0;
    float band = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float noise = s.white();
        low += 0.05f * (noise - low);
        band += 0.3f * (noise - band);
        const float gurgle = 0.5f + 0.25f * std::sin(kTau * 7 * t) + 0.25f * std::sin(kTau * 11 * t);
        const float bubble = std::sin(kTau * (420 + 80 * std::sin(kTau * 7 * t)) * t);
        out[i] = 0.6f * low + 0.25f * gurgle * (band - low) + 0.15f * gurgle * gurgle * bubble;
    }
    for (size_t n = 0; n < blend && length + n < out.size(); ++n) {
        const float w = static_cast<float>(n) / static_cast<float>(blend);
        out[n] = out[length + n] * (1 - w) + out[n] * w;
    }
    out.resize(length);
    return s.finish(0.5f);
}

std::vector<float> Drinking() {
    // Slurps: bursts of band-limited noise with a wobbling pitch under them.
    Synth s(1.2f, 5);
    for (int i = 0; i < 3; ++i) {
        const float start = 0.4f * i;
        s.noise(start, 0.3f, 900, 500, 0.6f, 0.04f);
        s.tone(start, 0.3f, 240, 180, 0.25f, Shape::Sine, 0.04f);
    }
    return s.finish(0.5f);
}

const std::pair<std::string_view, std::vector<float> (*)()> kSounds[] = {
    {"Error", Error},         {"Notification", Notification},
    {"Success", Success},     {"Click", Click},
    {"Select", Select},       {"Buy", Buy},
    {"NpcTalk", NpcTalk},     {"CashCollect", CashCollect},
    {"CashSpend", CashSpend}, {"StackPop", StackPop},
    {"Blender", Blender},     {"Drinking", Drinking},
    {"Whoosh", Whoosh},       {"Pop", Pop},
    {"Suction", Suction},     {"Pour", Pour},
};

}  // namespace

std::vector<float> SynthesizeSound(std::string_view name) {
    for (auto& [soundName, make] : kSounds)
        if (soundName == name) return make();
    return {};
}

std::vector<std::string_view> SynthesizedSoundNames() {
    std::vector<std::string_view> names;
    for (auto& entry : kSounds)
        names.push_back(entry.first);
    return names;
}

}  // namespace platform
