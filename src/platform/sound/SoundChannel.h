#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Signal.h"

namespace platform {

// One play of a sound, as Sound::play returns it. Dropping the handle does not stop the sound.
// ended() fires once, on the frame loop, when a play that does not loop forever has run out
// (a play of a sound that could not be loaded ends on a later frame, with failed() set).
// stop() does not report an end. After the end, a stop or Sound::shutdown(), listeners are
// dropped and the handle only answers questions.
class SoundChannel {
public:
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    const std::string& soundId() const { return soundId_; }
    // Of the whole sound; 0 when it could not be loaded.
    double lengthMs() const { return lengthMs_; }
    double startMs() const { return startMs_; }
    // 0 once, -1 endless, n extra passes; each pass runs from startMs() to the end.
    int loops() const { return loops_; }

    // Exactly the number last set; the device hears it clamped to 0..1.
    double volume() const { return volume_; }
    void setVolume(double volume);

    // Where in the sound the play is, by the frame clock; kept where it was once the play is over.
    double positionMs() const;
    bool playing() const { return state_ == State::Playing; }
    void stop();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    Signal<>& ended() { return ended_; }

private:
    friend class Sound;
    enum class State { Playing, Ended, Stopped };

    SoundChannel(std::uint64_t play, std::string soundId, double lengthMs, double startMs, int loops,
                 double volume, std::string error);
    double runningPositionMs() const;
    // Until the end on the clock; infinite for an endless loop of a sound with length.
    double durationMs() const;
    void finish();
    void halt();

    std::uint64_t play_;
    std::string soundId_;
    double lengthMs_;
    double startMs_;
    int loops_;
    double volume_;
    std::string error_;
    double startedAt_;
    std::uint64_t startFrame_;
    State state_ = State::Playing;
    double finalPositionMs_ = 0;
    Signal<> ended_;
};

}  // namespace platform
