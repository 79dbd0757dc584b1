#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Signal.h"

namespace platform {
class SoundChannel;
class Tween;
}  // namespace platform

// One play of a sound by its id: its channel, its volume under its own cap, an optional fade,
// looping by restart, and a signal carrying the id when a play that does not loop ends.
// Make it with std::make_shared: its fade and its end watch hold it weakly, so neither
// outlives it, and letting go of the last reference silences the play.
class SoundInstance : public std::enable_shared_from_this<SoundInstance> {
public:
    SoundInstance() = default;
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;
    ~SoundInstance();

    // Plays the sound once from its start at the given volume and watches for its end.
    void playSnd(const std::string& sndName, double volume, bool loop = false);
    // Fades from the present volume (start_volume is not used) to end_volume. With
    // dispose_on_complete the loop flag is cleared and the instance is disposed when the fade ends.
    void fadeSnd(double start_volume = 0, double end_volume = 1, double max_volume = 1, int duration = 1,
                 bool dispose_on_complete = false);
    // Starts the sound at the smaller of start_volume and max_volume, then fades it to end_volume.
    void fadeNewSnd(const std::string& sndName, double start_volume = 0, double end_volume = 1,
                    double max_volume = 1, int duration = 1, bool loop = false);

    // The channel's volume while there is a channel, else _volume.
    double volume() const;
    // Stops the fade; the instance and its cap play at value from now on.
    void volume(double value);
    void maxVolume(double value) { _maxVolume = value; }
    const std::string& sndName() const { return _sndName; }

    void pause();
    // Plays on from where pause left off, so the play loops or signals as before.
    void resume();
    // Silences the play without any signal; the instance stays on its list.
    void stop();
    // Final: stops, drops the channel and the fade, and removes every listener of signal.
    void dispose();

    // A play is under way: started, and not yet ended, paused, stopped or disposed.
    bool playing() const { return playing_; }
    bool disposed() const { return disposed_; }

    // The channel of the current play; null before the first play, for an unknown id and after
    // dispose.
    const std::shared_ptr<platform::SoundChannel>& channel() const { return _channel; }

    // The current volume; fades animate it.
    double _volume = 1;

    // Dispatched with the sound id when a play that does not loop has ended. Keep the
    // connection (ScopedConnection) or a keyed listener so the listener ends with its owner.
    platform::Signal<std::string> signal;

private:
    void startPlay(double fromMs, double volume);
    void endPlay();
    void onPlayEnded(bool failed);
    void startFade(double endVolume, int seconds, bool disposeOnComplete);
    void killFade();
    void applyVolume();
    double cappedVolume() const;

    bool _loop = false;
    double _maxVolume = 1;
    double _pause = 0;
    std::shared_ptr<platform::Tween> _volumeTween;
    std::string _sndName;
    std::shared_ptr<platform::SoundChannel> _channel;
    platform::ScopedConnection watch_;
    // Counts plays, so an end report of a play that was stopped or replaced is ignored.
    std::uint64_t play_ = 0;
    bool playing_ = false;
    bool disposed_ = false;
};
