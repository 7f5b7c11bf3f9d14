/*
 * Turns a sound name into a shared clip, synthesising it on first request and answering from a
 * cache after that. The asset loader is pointed at the same lookup, so scene files and code get
 * the same object for a name.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/SoundSynth.h"

#include <map>

namespace platform {

ORBIT_REGISTER_ASSET(AudioClip)

namespace {

// std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

// Scene files name a clip; the loader hands us the name.
[[maybe_unused]] const bool kLoaderAttached = [] {
    // Must stay below the asset registration: initialisers in one source file run from top to
    // bottom, and the type is looked up here.
    AssetType* type = TypeRegistry::instance().findAssetType(AudioClip::assetType().name);
    type->load = [](std::string_view text, std::string& error) -> std::shared_ptr<Asset> {
        if (auto clip = AudioClip::named(text)) return clip;
        error = "unknown sound '";
        error.append(text).append("' (sounds:");
        for (std::string_view name : AudioClip::names())
            error.append(" ").append(name);
        error.append(")");
        return nullptr;
    };
    return true;
}();

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::named(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::vector<float> samples = SynthesizeSound(name);
    // An unknown name is not cached, so each request for it tries synthesis again.
    if (samples.empty()) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::string(name), std::move(samples));
    clip->path = std::string(name);
    cache.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::string_view> AudioClip::names() {
    return SynthesizedSoundNames();
}

void AudioClip::synthesizeAll() {
    for (std::string_view name : names())
        named(name);
}

}  // namespace platform
