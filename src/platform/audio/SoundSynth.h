#pragma once

// The recipes of the game's synthesised sounds: short blips, chimes, coins, pops and whooshes built
// from a few oscillators, filtered noise and envelopes. Deterministic: the same samples every run.

#include <string_view>
#include <vector>

namespace platform {

// Mono samples at AudioClip::kSampleRate, peaking at about 0.8; empty for an unknown name.
std::vector<float> SynthesizeSound(std::string_view name);
std::vector<std::string_view> SynthesizedSoundNames();

}  // namespace platform
