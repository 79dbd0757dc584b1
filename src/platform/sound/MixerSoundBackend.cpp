/*
 * Plays clips through SDL_mixer, giving each play a channel and a voice that holds its clip and
 * any slice of it. start() claims a free channel, and the pool grows when none is left. When a
 * sound ends, a callback only queues the fact; collectFinished() later frees the voice and reports
 * the play. It must be called regularly, since an ended sound keeps its channel until then. The
 * queue is shared by the whole process, so open() and the destructor both empty it.
 */
#include "platform/sound/MixerSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr int kChannelStep = 32;
// Also the size of playOn, so channel numbers must stay below it.
constexpr int kMaxChannels = 256;

// Shared with the audio thread. A channel is reused by later plays, so each finish carries the
// play the channel was started for; a stale finish then no longer matches the channel's voice.
struct FinishedQueue {
    std::mutex mutex;
    std::vector<std::pair<int, SoundBackend::PlayId>> items;
    // Written by start() and read by the callback without the mutex, hence atomic.
    std::array<std::atomic<SoundBackend::PlayId>, kMaxChannels> playOn{};
};
FinishedQueue finished;

// May run on the audio thread, where SDL_mixer must not be called, so it records the finish and
// leaves the freeing to collectFinished().
void SDLCALL onChannelFinished(int channel) {
    if (channel < 0 || channel >= kMaxChannels) return;
    const SoundBackend::PlayId play = finished.playOn[channel].load();
    std::lock_guard lock(finished.mutex);
    finished.items.emplace_back(channel, play);
}

// Maps 0 to 1 onto the mixer's 0 to 128: 0.5 gives 64, and values outside the range are held at
// its ends.
int mixerVolume(double volume) {
    if (!(volume > 0)) return 0;  // NaN too
    if (volume >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

class MixerClip final : public SoundClip {
public:
    MixerClip(Mix_Chunk* chunk, double lengthMs) : SoundClip(lengthMs), chunk_(chunk) {}
    // Slices point into this chunk's samples, so a voice must hold its clip until its channel has
    // stopped.
    ~MixerClip() override { Mix_FreeChunk(chunk_); }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

}  // namespace

std::unique_ptr<SoundBackend> MixerSoundBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Asks what the device really opened with, because lengths and offsets are computed from that
    // and not from the values requested.
    Mix_QuerySpec(&frequency, &format, &channels);
    {
        // Finishes left by an earlier backend must not be matched against the new one's voices.
        std::lock_guard lock(finished.mutex);
        finished.items.clear();
    }
    Mix_AllocateChannels(kChannelStep);
    Mix_ChannelFinished(onChannelFinished);
    // Bytes for one sample on every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return std::unique_ptr<SoundBackend>(new MixerSoundBackend(frequency, frameBytes));
}

MixerSoundBackend::MixerSoundBackend(int frequency, int frameBytes)
    : frequency_(frequency), frameBytes_(frameBytes), voices_(kChannelStep) {}

MixerSoundBackend::~MixerSoundBackend() {
    // The callback goes first so that halting queues nothing; the channels are halted before the
    // slices and clips they read from are freed.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& voice : voices_)
        if (voice.slice) Mix_FreeChunk(voice.slice);
    voices_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(finished.mutex);
    finished.items.clear();
}

std::shared_ptr<SoundClip> MixerSoundBackend::load(const std::filesystem::path& file, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        error = "cannot decode " + file.string() + ": " + Mix_GetError();
        return nullptr;
    }
    // The chunk is in the device's format, so its length follows from what the device opened with.
    const double frames = frameBytes_ > 0 ? chunk->alen / static_cast<Uint32>(frameBytes_) : 0;
    // With 4 bytes a frame at 44100 Hz, 176400 bytes are 44100 frames, or 1000 ms.
    const double lengthMs = frequency_ > 0 ? frames * 1000.0 / frequency_ : 0;
    return std::make_shared<MixerClip>(chunk, lengthMs);
}

bool MixerSoundBackend::start(PlayId play, const std::shared_ptr<SoundClip>& clip, double startMs,
                              int loops, double volume) {
    // The cast is unchecked: clip must not be null and must come from this backend's load().
    Mix_Chunk* whole = static_cast<const MixerClip&>(*clip).chunk();
    // Rounded down to a whole frame, as an offset inside a frame would misalign the samples. At
    // 44100 Hz, 250 ms is frame 11025, or byte 44100 with 4-byte frames; a negative start counts
    // as 0.
    const auto startFrame = static_cast<Uint32>(std::max(0.0, std::floor(startMs * frequency_ / 1000.0)));
    const Uint64 offset = static_cast<Uint64>(startFrame) * static_cast<Uint64>(frameBytes_);
    // A start at or past the end is refused before a channel is taken.
    if (offset >= whole->alen) return false;
    const int channel = freeChannel();
    if (channel < 0) return false;
    Mix_Chunk* slice = nullptr;
    if (offset > 0) {
        // Shares the whole chunk's samples, which the voice keeps alive through its clip.
        slice = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - static_cast<Uint32>(offset));
        if (!slice) return false;
    }
    // Stored before playback begins, because a very short sound may finish before Mix_PlayChannel
    // returns.
    finished.playOn[channel].store(play);
    Mix_Volume(channel, mixerVolume(volume));
    // Loops repeat the chunk passed in, so with a slice each pass begins at startMs and not at the
    // start of the clip.
    if (Mix_PlayChannel(channel, slice ? slice : whole, loops) < 0) {
        if (slice) Mix_FreeChunk(slice);
        return false;
    }
    voices_[channel] = {play, slice, clip};
    channelOf_[play] = channel;
    return true;
}

void MixerSoundBackend::setVolume(PlayId play, double volume) {
    auto it = channelOf_.find(play);
    if (it != channelOf_.end()) Mix_Volume(it->second, mixerVolume(volume));
}

void MixerSoundBackend::stop(PlayId play) {
    auto it = channelOf_.find(play);
    if (it == channelOf_.end()) return;
    const int channel = it->second;
    // Halting queues a finish for this play. release() then clears the voice, so collectFinished()
    // finds no match and does not report a stopped play.
    Mix_HaltChannel(channel);
    release(channel);
}

void MixerSoundBackend::collectFinished(std::vector<PlayId>& out) {
    std::vector<std::pair<int, PlayId>> items;
    {
        std::lock_guard lock(finished.mutex);
        // Swapped out under the lock and handled after it, so the audio thread waits only briefly.
        items.swap(finished.items);
    }
    for (auto [channel, play] : items) {
        // If play 7 was stopped on channel 3 and play 8 started there, the queued pair (3, 7) does
        // not match and play 8 goes on.
        if (play == 0 || channel >= static_cast<int>(voices_.size()) || voices_[channel].play != play) continue;
        release(channel);
        out.push_back(play);
    }
}

// A voice must be both released and silent to be reused; an ended one that is not yet collected
// still owns its slice. When all are taken the pool grows by 32 up to 256, and after that the
// answer is -1.
int MixerSoundBackend::freeChannel() {
    const int count = static_cast<int>(voices_.size());
    for (int channel = 0; channel < count; ++channel)
        if (voices_[channel].play == 0 && !Mix_Playing(channel)) return channel;
    if (count >= kMaxChannels) return -1;
    const int grown = std::min(count + kChannelStep, kMaxChannels);
    if (Mix_AllocateChannels(grown) != grown) return -1;
    voices_.resize(grown);
    // The old count is the index of the first channel just added.
    return count;
}

// Only for a channel that no longer plays: the slice and the clip may go now.
void MixerSoundBackend::release(int channel) {
    Voice& voice = voices_[channel];
    // Uses voice.play, so it comes before the reset below, which sets play to 0 and so marks the
    // channel free.
    channelOf_.erase(voice.play);
    if (voice.slice) Mix_FreeChunk(voice.slice);
    voice = {};
}

}  // namespace platform
