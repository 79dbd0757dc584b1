/*
 * Runs the sound plays from one function-local State that holds the backend, the decoded clips and
 * a map of running plays. play() finds a clip, asks the backend for a voice and records the play;
 * tick(), run in the completions phase, removes plays that have run out and tells their channels.
 * Calls that need the device go through backendInUse() or settle(), which wait for a background
 * opening. The state has no lock, so these calls and tick() belong on one thread.
 */
#include "platform/sound/Sound.h"

#include <SDL_thread.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <map>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sound/MixerSoundBackend.h"
#include "platform/sound/NullSoundBackend.h"
#include "platform/sound/SoundLibrary.h"

namespace platform {
namespace {

// Frame times are sums of thirds of milliseconds.
constexpr double kClockSlackMs = 1e-6;

// The map's reference to the channel keeps a play going after the caller drops its handle. A
// voiced play ends when the backend reports it, an unvoiced one when the frame clock passes its
// duration.
struct ActivePlay {
    std::shared_ptr<SoundChannel> channel;
    std::shared_ptr<SoundClip> clip;
    bool voiced = false;
    bool finished = false;
};

// Declared so that plays and clips go before the backend that made them.
struct State {
    std::unique_ptr<SoundBackend> backend;
    struct Opened {
        std::unique_ptr<SoundBackend> backend;
        std::string error;
    };
    std::future<Opened> opening;
    Sound::Backend kind = Sound::Backend::Null;
    Runtime::TickerId ticker = 0;
    SoundLibrary library;
    std::map<SoundBackend::PlayId, ActivePlay> plays;  // in play order, so ends report in it too
    // Counts on across shutdown() and init(), so a channel from an earlier backend cannot match a
    // newer play by its id.
    SoundBackend::PlayId nextPlay = 1;
};

State& state() {
    static State s;
    return s;
}

SoundBackend& backendInUse() {
    Sound::settle();
    if (!state().backend) Sound::init(Sound::Backend::Null);
    return *state().backend;
}

}  // namespace

void Sound::settle() {
    State& s = state();
    if (!s.opening.valid()) return;
    // get() empties the future, so later calls return at the check above.
    State::Opened opened = s.opening.get();
    s.backend = std::move(opened.backend);
    if (!s.backend) std::cerr << "sound: no audio device, playing silently (" << opened.error << ")\n";
    s.kind = s.backend ? Backend::Mixer : Backend::Null;
    if (!s.backend) s.backend = std::make_unique<NullSoundBackend>();
}

void Sound::initInBackground() {
    shutdown();
    State& s = state();
    // The async policy matters: a deferred task would never show as ready to the poll in tick().
    // The worker fills a local Opened and leaves the shared state to settle().
    s.opening = std::async(std::launch::async, [] {
        State::Opened opened;
        opened.backend = MixerSoundBackend::open(opened.error);
        // SDL keeps per-thread data (its error text) for threads it did not make.
        SDL_TLSCleanup();
        return opened;
    });
    s.ticker = runtime().addTicker(Runtime::Phase::Completions, [](double) { tick(); });
}

Sound::Backend Sound::init(Backend wanted) {
    shutdown();
    State& s = state();
    if (wanted == Backend::Mixer) {
        std::string error;
        s.backend = MixerSoundBackend::open(error);
        if (!s.backend) std::cerr << "sound: no audio device, playing silently (" << error << ")\n";
    }
    s.kind = s.backend ? Backend::Mixer : Backend::Null;
    if (!s.backend) s.backend = std::make_unique<NullSoundBackend>();
    s.ticker = runtime().addTicker(Runtime::Phase::Completions, [](double) { tick(); });
    return s.kind;
}

void Sound::shutdown() {
    // An unfinished opening is taken over first; otherwise the backend would still be null, and
    // the return below would leave the ticker registered.
    settle();
    State& s = state();
    if (!s.backend) return;
    runtime().removeTicker(s.ticker);
    auto plays = std::move(s.plays);
    s.plays.clear();
    for (auto& [id, play] : plays) {
        if (play.voiced) s.backend->stop(id);
        play.channel->halt();
    }
    // Clips belong to the backend that made them, so the plays and the library let go of theirs
    // before it is destroyed.
    plays.clear();
    s.library.clear();
    s.backend.reset();
    s.kind = Backend::Null;
}

Sound::Backend Sound::backend() {
    settle();
    return state().kind;
}

void Sound::setSoundFolder(std::filesystem::path folder) { state().library.setFolder(std::move(folder)); }

std::filesystem::path Sound::soundFolder() { return state().library.folder(); }

std::optional<double> Sound::lengthMs(const std::string& id) {
    auto entry = state().library.find(id, backendInUse());
    if (!entry.clip) return std::nullopt;
    return entry.clip->lengthMs();
}

std::shared_ptr<SoundChannel> Sound::play(const std::string& id, double startMs, int loops, double volume) {
    SoundBackend& backend = backendInUse();
    State& s = state();
    auto entry = s.library.find(id, backend);
    const double length = entry.clip ? entry.clip->lengthMs() : 0;
    // For a 1000 ms sound, startMs 1500 becomes 1000: nothing is left to play, durationMs() is 0,
    // no voice is asked for and the play ends on a later frame.
    const double start = startMs > 0 ? std::min(startMs, length) : 0;  // NaN starts at 0
    const SoundBackend::PlayId playId = s.nextPlay++;
    std::shared_ptr<SoundChannel> channel(
        new SoundChannel(playId, id, length, start, std::max(loops, -1), volume, std::move(entry.error)));
    ActivePlay play{channel, entry.clip};
    if (play.clip && channel->durationMs() > 0)
        play.voiced = backend.start(playId, play.clip, start, channel->loops(), volume);
    s.plays.emplace(playId, std::move(play));
    return channel;
}

std::size_t Sound::activeCount() { return state().plays.size(); }

void Sound::stop(SoundChannel& channel) {
    State& s = state();
    auto it = s.plays.find(channel.play_);
    if (it == s.plays.end()) return;
    auto keep = it->second.channel;  // the map may hold the last reference
    if (it->second.voiced) s.backend->stop(it->first);
    s.plays.erase(it);
    keep->halt();
}

void Sound::applyVolume(SoundChannel& channel) {
    State& s = state();
    auto it = s.plays.find(channel.play_);
    if (it != s.plays.end() && it->second.voiced) s.backend->setVolume(it->first, channel.volume());
}

void Sound::tick() {
    State& s = state();
    // Nothing can be playing before the device is open; frames go on meanwhile.
    if (s.opening.valid()) {
        if (s.opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        settle();
    }
    std::vector<SoundBackend::PlayId> done;
    s.backend->collectFinished(done);
    for (auto id : done)
        if (auto it = s.plays.find(id); it != s.plays.end()) it->second.finished = true;

    const double now = runtime().now();
    const std::uint64_t frame = runtime().frameCount();
    std::vector<SoundBackend::PlayId> ending;
    for (auto& [id, play] : s.plays) {
        const SoundChannel& channel = *play.channel;
        // Without the slack, a 100 ms play could miss its frame when the summed clock reads
        // 99.9999999. An endless loop with length left has an infinite duration, so the clock does
        // not end it.
        if (!play.voiced && now + kClockSlackMs >= channel.startedAt_ + channel.durationMs()) play.finished = true;
        // finished stays set in the map, so a voice that runs out in the frame it was started in
        // is reported by a later tick.
        if (play.finished && frame > channel.startFrame_) ending.push_back(id);
    }
    // A listener may stop, start or shut down sounds; each end is checked again before it is told.
    for (auto id : ending) {
        auto it = state().plays.find(id);
        if (it == state().plays.end()) continue;
        // Taken out of the map before finish(), so listeners already see activeCount() without
        // this play.
        auto channel = std::move(it->second.channel);
        state().plays.erase(it);
        channel->finish();
    }
}

}  // namespace platform
