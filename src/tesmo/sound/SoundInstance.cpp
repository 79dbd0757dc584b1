/*
 * Turns a sound id into a channel and reports when the play is over. Plays begin in startPlay and
 * are cut short by endPlay, while a natural or failed end arrives in onPlayEnded, which either
 * restarts the loop or dispatches signal. A fade runs beside this: it moves _volume, and the
 * channel hears that value only up to _maxVolume.
 */
#include "tesmo/sound/SoundInstance.h"

#include <algorithm>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/sound/Sound.h"
#include "platform/tween/Tween.h"
#include "tesmo/sound/SoundManager.h"

SoundInstance::~SoundInstance() {
    killFade();
    endPlay();
}

void SoundInstance::playSnd(const std::string& sndName, double volume, bool loop) {
    if (disposed_) return;
    _loop = loop;
    _volume = volume;
    _sndName = sndName;
    startPlay(0, volume);
}

void SoundInstance::fadeSnd(double, double end_volume, double max_volume, int duration, bool dispose_on_complete) {
    if (disposed_) return;
    _maxVolume = max_volume;
    if (dispose_on_complete) _loop = false;
    startFade(end_volume, duration, dispose_on_complete);
}

void SoundInstance::fadeNewSnd(const std::string& sndName, double start_volume, double end_volume,
                               double max_volume, int duration, bool loop) {
    if (disposed_) return;
    _maxVolume = max_volume;
    // The cap is set first and the play starts under it: start 0.8 with cap 0.5 begins at 0.5.
    // playSnd also sets _volume, which is where startFade begins.
    playSnd(sndName, std::min(start_volume, max_volume), loop);
    startFade(end_volume, duration, false);
}

double SoundInstance::volume() const { return _channel ? _channel->volume() : _volume; }

void SoundInstance::volume(double value) {
    killFade();
    _volume = value;
    // The cap moves along with the volume, or the next loop or resume would fall back to the old
    // cap through cappedVolume.
    _maxVolume = value;
    if (_channel) _channel->setVolume(value);
}

void SoundInstance::pause() {
    if (_volumeTween) _volumeTween->pause();
    // Read before endPlay stops the channel, since resume starts a new channel from this position.
    if (_channel) _pause = _channel->positionMs();
    endPlay();
}

void SoundInstance::resume() {
    if (disposed_) return;
    if (_volumeTween) _volumeTween->resume();
    startPlay(_pause, cappedVolume());
}

void SoundInstance::stop() {
    killFade();
    endPlay();
}

void SoundInstance::dispose() {
    stop();
    _channel.reset();
    signal.removeAll();
    disposed_ = true;
}

void SoundInstance::startPlay(double fromMs, double volume) {
    endPlay();
    playing_ = true;
    // Taken after endPlay has counted up. If play_ was 4, this play is 5; a stop makes it 6, and a
    // late report carrying 5 no longer matches.
    const std::uint64_t play = play_;
    std::weak_ptr<SoundInstance> self = weak_from_this();
    auto ended = [self, play](bool failed) {
        if (auto instance = self.lock(); instance && instance->play_ == play) instance->onPlayEnded(failed);
    };
    auto asset = SoundManager::assetOf(_sndName);
    if (!asset) {
        // Nothing to voice, yet whoever waits for the end must still hear it.
        _channel.reset();
        // Posted, not called here, so the caller can still add its listeners before the end is
        // signalled.
        platform::runtime().post([ended] { ended(true); });
        return;
    }
    _channel = platform::Sound::play(*asset, fromMs, 0, volume);
    // The channel is captured weakly because a strong pointer in its own listener would keep it
    // alive.
    watch_ = _channel->ended().add([ended, channel = std::weak_ptr(_channel)] {
        auto c = channel.lock();
        ended(c && c->failed());
    });
}

// Silences the current play; a report of its end that is already on its way is ignored.
void SoundInstance::endPlay() {
    ++play_;
    playing_ = false;
    watch_.disconnect();
    if (_channel) _channel->stop();
}

void SoundInstance::onPlayEnded(bool failed) {
    ++play_;
    playing_ = false;
    watch_.disconnect();
    // A looping play never dispatches signal, not even on failure, so it stays on its SoundManager
    // list until something else takes it off.
    if (_loop) {
        // A sound that cannot be played would only fail again on the next frame.
        if (!failed) startPlay(0, cappedVolume());
        return;
    }
    // A listener may drop the last other reference or start a new sound on this instance, so both
    // the object and the id are held through the dispatch.
    auto keep = shared_from_this();
    const std::string sndName = _sndName;
    signal.dispatch(sndName);
}

void SoundInstance::startFade(double endVolume, int seconds, bool disposeOnComplete) {
    killFade();
    platform::TweenOptions options;
    if (disposeOnComplete) options.onComplete = [this] { dispose(); };
    _volumeTween = platform::Tween::value(
        weak_from_this(), _volume, endVolume, std::max(0, seconds),
        [this](double v) {
            _volume = v;
            applyVolume();
        },
        std::move(options));
}

void SoundInstance::killFade() {
    if (!_volumeTween) return;
    _volumeTween->kill();
    _volumeTween.reset();
}

void SoundInstance::applyVolume() {
    if (_channel) _channel->setVolume(cappedVolume());
}

// _volume itself is not clipped: in a fade from 0 to 1 under a cap of 0.5 it climbs to 1 while the
// channel stays at 0.5.
double SoundInstance::cappedVolume() const { return std::min(_volume, _maxVolume); }
