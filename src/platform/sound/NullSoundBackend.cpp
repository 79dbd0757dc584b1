#include "platform/sound/NullSoundBackend.h"

#include <SDL.h>

namespace platform {

std::shared_ptr<SoundClip> NullSoundBackend::load(const std::filesystem::path& file, std::string& error) {
    // SDL decodes WAV without an audio device; the samples are only needed for their count.
    SDL_AudioSpec wav{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &samples, &bytes)) {
        error = "cannot decode " + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_FreeWAV(samples);
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (frameBytes == 0 || wav.freq <= 0) {
        error = "cannot decode " + file.string() + ": no audio format";
        return nullptr;
    }
    return std::make_shared<SoundClip>((bytes / frameBytes) * 1000.0 / wav.freq);
}

}  // namespace platform
