#pragma once
#include "platform/sound/SoundBackend.h"

namespace platform {

// No device: only lengths are known (from WAV files), so every play runs on the virtual clock.
class NullSoundBackend final : public SoundBackend {
public:
    std::shared_ptr<SoundClip> load(const std::filesystem::path& file, std::string& error) override;
    bool start(PlayId, const std::shared_ptr<SoundClip>&, double, int, double) override { return false; }
    void setVolume(PlayId, double) override {}
    void stop(PlayId) override {}
    void collectFinished(std::vector<PlayId>&) override {}
};

}  // namespace platform
