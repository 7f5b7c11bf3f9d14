#pragma once

// A sound, as mono float samples at the mixer's rate. The game's sounds are synthesised by name, so
// no sound files ship: a scene file writes `"clip": "Click"` and the asset loader asks for it by name.
//
//   Interface: Error, Notification, Success, Click, Select, Buy, NpcTalk
//   World:     CashCollect, CashSpend, StackPop, Blender (loops seamlessly), Drinking, Whoosh, Pop

#include "platform/reflect/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip : public Asset {
    ORBIT_ASSET(AudioClip)
public:
    static constexpr int kSampleRate = 48000;

    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }

    // The synthesised sound of that name, made on first use and shared after; null for an unknown name.
    static std::shared_ptr<AudioClip> named(std::string_view name);
    static std::vector<std::string_view> names();
    // Makes every sound now, so the first play of each costs nothing (at start-up).
    static void synthesizeAll();

private:
    std::string name_;
    std::vector<float> samples_;
};

}  // namespace platform
