/*
 * Works out a play's position and duration from the frame clock rather than from the device, until
 * finish() or halt() fixes the final position. Sound calls those two; setVolume() and stop() go
 * back to Sound while the play runs.
 */
#include "platform/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/sound/Sound.h"

namespace platform {

SoundChannel::SoundChannel(std::uint64_t play, std::string soundId, double lengthMs, double startMs,
                           int loops, double volume, std::string error)
    : play_(play),
      soundId_(std::move(soundId)),
      lengthMs_(lengthMs),
      startMs_(startMs),
      loops_(loops),
      volume_(volume),
      error_(std::move(error)),
      startedAt_(runtime().now()),
      startFrame_(runtime().frameCount()) {}

void SoundChannel::setVolume(double volume) {
    volume_ = volume;
    if (playing()) Sound::applyVolume(*this);
}

double SoundChannel::positionMs() const { return playing() ? runningPositionMs() : finalPositionMs_; }

void SoundChannel::stop() {
    if (playing()) Sound::stop(*this);
}

double SoundChannel::runningPositionMs() const {
    const double pass = lengthMs_ - startMs_;
    if (pass <= 0) return startMs_;
    const double elapsed = std::max(0.0, runtime().now() - startedAt_);
    // With length 1000, start 200 and loops 1, a pass is 800: at 900 ms elapsed the position is
    // 200 + 100 = 300, and from 1600 on it stays at 1000.
    if (loops_ == 0 || (loops_ > 0 && elapsed >= pass * (loops_ + 1))) return std::min(lengthMs_, startMs_ + elapsed);
    return startMs_ + std::fmod(elapsed, pass);
}

double SoundChannel::durationMs() const {
    const double pass = lengthMs_ - startMs_;
    if (pass <= 0) return 0;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return pass * (loops_ + 1);
}

void SoundChannel::finish() {
    finalPositionMs_ = lengthMs_ > startMs_ ? lengthMs_ : startMs_;
    state_ = State::Ended;
    // Position and state are set before this, so a listener sees the play as over and its stop()
    // does nothing.
    ended_.dispatch();
    ended_.removeAll();
}

void SoundChannel::halt() {
    finalPositionMs_ = runningPositionMs();
    state_ = State::Stopped;
    ended_.removeAll();
}

}  // namespace platform
