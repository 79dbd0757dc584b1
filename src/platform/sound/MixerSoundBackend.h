#pragma once
#include <unordered_map>

#include "platform/sound/SoundBackend.h"

struct Mix_Chunk;

namespace platform {

// SDL_mixer on the audio device. Each play gets its own mixer channel; the channel's finish
// callback runs on the audio thread and is only queued there, to be collected on the frame loop.
class MixerSoundBackend final : public SoundBackend {
public:
    // nullptr with the reason in error when there is no usable audio device.
    static std::unique_ptr<SoundBackend> open(std::string& error);
    ~MixerSoundBackend() override;

    std::shared_ptr<SoundClip> load(const std::filesystem::path& file, std::string& error) override;
    bool start(PlayId play, const std::shared_ptr<SoundClip>& clip, double startMs, int loops,
               double volume) override;
    void setVolume(PlayId play, double volume) override;
    void stop(PlayId play) override;
    void collectFinished(std::vector<PlayId>& out) override;

private:
    struct Voice {
        PlayId play = 0;
        Mix_Chunk* slice = nullptr;  // set when the play starts inside the sound
        std::shared_ptr<SoundClip> clip;
    };

    MixerSoundBackend(int frequency, int frameBytes);
    int freeChannel();
    void release(int channel);

    int frequency_;
    int frameBytes_;
    std::vector<Voice> voices_;  // by mixer channel
    std::unordered_map<PlayId, int> channelOf_;
};

}  // namespace platform
