/*
 * Plays generated WAV files on the null backend, where a sound's time follows the runtime clock,
 * and checks lengths, positions, loops and end reports exactly. A test plays a sound by name,
 * listens to the channel's end signal and steps frames of a chosen length until it fires. The last
 * two tests ask for the real mixer, which runs in real time, so they use deadlines and bounds in
 * place of exact times. Backend, folder and active plays are static state, so the fixture sets
 * them up and shuts them down around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/Wav.h"
#include "platform/core/Runtime.h"
#include "platform/sound/Sound.h"

namespace fs = std::filesystem;
using platform::runtime;
using platform::Sound;
using platform::SoundChannel;

namespace {

using wav::writeWav;

// Records the end reports of the channels it listens to, one or several. The listener keeps this
// object's address, so an EndCount must not move and must outlive the frames that may still report
// to it.
struct EndCount {
    int calls = 0;
    // Stays -1 until an end arrives, so a missing report cannot pass for one at time 0.
    double atMs = -1;
    bool inFrame = false;
    void listen(SoundChannel& channel) {
        channel.ended().add([this] {
            ++calls;
            atMs = runtime().now();
            inFrame = runtime().inFrame();
        });
    }
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests that run side by side out of each other's files.
        folder_ = fs::path(TEST_BINARY_DIR) / ("sounds-" + std::string(
            ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left behind.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeWav(folder_ / "tick.wav", 100);
        writeWav(folder_ / "long.wav", 200, 22050, 2);
        runtime().resetClock();
        // init returns the backend that is really in use, which can differ from the one asked for.
        ASSERT_EQ(Sound::init(Sound::Backend::Null), Sound::Backend::Null);
        Sound::setSoundFolder(folder_);
    }
    void TearDown() override {
        Sound::shutdown();
        fs::remove_all(folder_);
    }
    // Frames of 10 ms until the channel ends or limitMs passes.
    static void runUntilEnded(const SoundChannel& channel, double limitMs) {
        while (channel.playing() && runtime().now() < limitMs) runtime().runFrame(10);
    }

    fs::path folder_;
};

TEST_F(SoundTest, LengthComesFromTheWavHeader) {
    struct Case {
        const char* id;
        int ms, rate, channels;
    };
    // Length depends on rate and not on channel count once samples are counted per channel: 100 ms
    // at 8000 Hz is 800 samples, 40 ms at 44100 Hz is 1764 in each channel.
    for (Case c : {Case{"mono8k", 100, 8000, 1}, Case{"stereo22k", 200, 22050, 2}, Case{"stereo44k", 40, 44100, 2}}) {
        writeWav(folder_ / (std::string(c.id) + ".wav"), c.ms, c.rate, c.channels);
        EXPECT_EQ(Sound::lengthMs(c.id), c.ms) << c.id;
    }
    // Looked up by name, decoded by content: a WAV stored as .ogg is still found.
    writeWav(folder_ / "as_ogg.ogg", 60);
    EXPECT_EQ(Sound::lengthMs("as_ogg"), 60);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // lookup.
    std::ofstream(folder_ / "garbage.wav") << "not a sound";
    // A file that cannot be decoded and a name without a file look the same to the caller.
    EXPECT_EQ(Sound::lengthMs("garbage"), std::nullopt);
    EXPECT_EQ(Sound::lengthMs("absent"), std::nullopt);
}

TEST_F(SoundTest, EndIsReportedOnceOnTheFrameLoopAfterTheLength) {
    EndCount end;
    auto channel = Sound::play("tick");
    // Ends are reported from frames, so a listener added right after play cannot miss one.
    end.listen(*channel);
    EXPECT_TRUE(channel->playing());
    EXPECT_FALSE(channel->failed());
    EXPECT_EQ(channel->lengthMs(), 100);
    // Nine frames of 10 ms reach 90 of 100 ms, one frame short; the tenth lands exactly on the
    // end.
    for (int i = 0; i < 9; ++i) runtime().runFrame(10);
    EXPECT_EQ(end.calls, 0);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 90);
    runtime().runFrame(10);
    EXPECT_EQ(end.calls, 1);
    EXPECT_TRUE(end.inFrame);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(channel->positionMs(), 100);
    runtime().advanceMs(500);
    EXPECT_EQ(end.calls, 1);
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundTest, PlayFromAPositionEndsAfterTheRest) {
    struct Case {
        double startMs, endsAtMs;
    };
    // A start at or past the end still ends, on the next frame.
    for (Case c : {Case{0, 100}, Case{40, 60}, Case{-5, 100}, Case{100, 10}, Case{180, 10}}) {
        // Each case counts from zero, so atMs is the time since its own play began.
        runtime().resetClock();
        EndCount end;
        auto channel = Sound::play("tick", c.startMs);
        end.listen(*channel);
        EXPECT_DOUBLE_EQ(channel->positionMs(), std::clamp(c.startMs, 0.0, 100.0)) << c.startMs;
        runUntilEnded(*channel, 1000);
        EXPECT_EQ(end.calls, 1) << c.startMs;
        EXPECT_DOUBLE_EQ(end.atMs, c.endsAtMs) << c.startMs;
    }
}

TEST_F(SoundTest, EndlessLoopNeverEndsAndItsPositionWraps) {
    EndCount end;
    auto whole = Sound::play("tick", 0, -1);
    // A loop with a start position repeats the part from 40 to 100, not the whole sound.
    auto tail = Sound::play("tick", 40, -1);
    end.listen(*whole);
    end.listen(*tail);
    runtime().advanceFrames(1000);  // 33 s of 30 fps frames
    EXPECT_EQ(end.calls, 0);
    EXPECT_TRUE(whole->playing());
    // The first two loops are still active as the clock goes back; from here on just the new one
    // is measured.
    runtime().resetClock();
    auto fresh = Sound::play("tick", 40, -1);
    for (int i = 0; i < 13; ++i) runtime().runFrame(10);
    EXPECT_DOUBLE_EQ(fresh->positionMs(), 50);  // 130 ms into passes of 60 from 40
}

TEST_F(SoundTest, CountedLoopsEndAfterEveryPass) {
    EndCount end;
    // The count is of repeats after the first pass, so 2 gives three passes of 100 ms and an end
    // at 300.
    auto channel = Sound::play("tick", 0, 2);
    end.listen(*channel);
    // 250 ms is halfway through the third pass, hence a position of 50 below.
    for (int i = 0; i < 25; ++i) runtime().runFrame(10);
    EXPECT_EQ(end.calls, 0);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 50);
    runUntilEnded(*channel, 1000);
    EXPECT_EQ(end.calls, 1);
    EXPECT_DOUBLE_EQ(end.atMs, 300);
}

TEST_F(SoundTest, VolumeKeepsTheExactNumber) {
    auto channel = Sound::play("tick", 0, 0, 0.3);
    EXPECT_EQ(channel->volume(), 0.3);
    // This sum is not exactly 0.3 in binary, so the exact comparison shows that the double is
    // stored unrounded. The 1.75 below shows that it is not clamped to 1 either.
    const double odd = 0.1 + 0.2;
    channel->setVolume(odd);
    EXPECT_EQ(channel->volume(), odd);
    channel->setVolume(1.75);
    EXPECT_EQ(channel->volume(), 1.75);
}

TEST_F(SoundTest, StopPreventsTheEndReport) {
    EndCount end;
    auto channel = Sound::play("tick");
    end.listen(*channel);
    for (int i = 0; i < 5; ++i) runtime().runFrame(10);
    channel->stop();
    EXPECT_FALSE(channel->playing());
    runtime().advanceMs(500);
    EXPECT_EQ(end.calls, 0);
    // The position freezes where stop caught it, after five frames of 10 ms, while the clock runs
    // on.
    EXPECT_DOUBLE_EQ(channel->positionMs(), 50);
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundTest, EndListenerMayStopAPlayEndingInTheSameFrameAndStartAnother) {
    auto first = Sound::play("tick");
    auto second = Sound::play("tick");
    EndCount secondEnd, nextEnd;
    secondEnd.listen(*second);
    std::shared_ptr<SoundChannel> next;
    // Both sounds run out at 100 ms. Stopping second from here has to take back an end that is
    // already due in the same frame.
    first->ended().add([&] {
        second->stop();
        next = Sound::play("tick");
        nextEnd.listen(*next);
    });
    runtime().advanceMs(100);
    ASSERT_TRUE(next);
    EXPECT_EQ(secondEnd.calls, 0);
    runUntilEnded(*next, 1000);
    EXPECT_EQ(nextEnd.calls, 1);
    // The new sound starts at 100 ms and lasts another 100.
    EXPECT_DOUBLE_EQ(nextEnd.atMs, 200);
}

TEST_F(SoundTest, MissingSoundEndsOnALaterFrameWithAnError) {
    EndCount end;
    // Asked to loop endlessly, a missing sound must still end, or a caller waiting for its end
    // would wait forever.
    auto channel = Sound::play("nothing_here", 0, -1);
    end.listen(*channel);
    EXPECT_TRUE(channel->failed());
    EXPECT_NE(channel->error().find("nothing_here"), std::string::npos);
    EXPECT_EQ(end.calls, 0);
    runtime().runFrame(10);
    EXPECT_EQ(end.calls, 1);

    // Started in a phase before completions: still not told in the frame it started.
    std::shared_ptr<SoundChannel> inFrame;
    EndCount inFrameEnd;
    auto ticker = runtime().addTicker(platform::Runtime::Phase::EnterFrame, [&](double) {
        // The ticker runs each frame; the stored channel limits it to one play.
        if (inFrame) return;
        inFrame = Sound::play("nothing_here");
        inFrameEnd.listen(*inFrame);
    });
    runtime().runFrame(10);
    EXPECT_EQ(inFrameEnd.calls, 0);
    runtime().runFrame(10);
    EXPECT_EQ(inFrameEnd.calls, 1);
    runtime().removeTicker(ticker);
}

TEST_F(SoundTest, ManyPlaysEachEndOnceAtTheirOwnTime) {
    struct Play {
        std::shared_ptr<SoundChannel> channel;
        EndCount end;
        double expectedEnd;
    };
    // Plays are held by pointer because the end listener keeps the address of end, and a growing
    // vector would move plain objects.
    std::vector<std::unique_ptr<Play>> plays;
    for (int i = 0; i < 120; ++i) {
        auto play = std::make_unique<Play>();
        const bool isLong = i % 3 == 0;
        // Starts cycle through 0 to 40 ms, so short sounds end between 60 and 100 ms and long ones
        // between 160 and 200. The 30 frames below, 300 ms, pass them all.
        const double start = (i % 5) * 10;
        play->channel = Sound::play(isLong ? "long" : "tick", start);
        play->end.listen(*play->channel);
        play->expectedEnd = (isLong ? 200 : 100) - start;
        plays.push_back(std::move(play));
    }
    EXPECT_EQ(Sound::activeCount(), 120u);
    for (int i = 0; i < 30; ++i) runtime().runFrame(10);
    for (auto& play : plays) {
        EXPECT_EQ(play->end.calls, 1);
        EXPECT_DOUBLE_EQ(play->end.atMs, play->expectedEnd);
    }
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundTest, ShutdownStopsPlaysSilentlyAndHandlesStaySafe) {
    EndCount end;
    auto channel = Sound::play("tick", 0, -1);
    end.listen(*channel);
    runtime().runFrame(10);
    Sound::shutdown();
    EXPECT_FALSE(channel->playing());
    // The caller may hold a channel beyond shutdown: its volume is still stored, stop does no
    // harm, and the position stays at the 10 ms it had reached.
    channel->setVolume(0.5);
    channel->stop();
    runtime().advanceMs(300);
    EXPECT_EQ(end.calls, 0);
    EXPECT_EQ(channel->volume(), 0.5);
    EXPECT_DOUBLE_EQ(channel->positionMs(), 10);
}

// The real mixer on SDL's dummy driver, or the null backend where no device opens. Real audio
// runs in real time, so frames are pumped in a loop bounded in count and time.
TEST_F(SoundTest, MixerBackendReportsEachEndOnceAcrossReusedChannels) {
    // The final 0 leaves a driver that is already set in the environment as it is.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Sound::init(Sound::Backend::Mixer);
    writeWav(folder_ / "blip.wav", 60, 22050, 1);
    ASSERT_TRUE(Sound::lengthMs("blip").has_value());
    // The mixer converts a sound to the device's format, so the length may be off by a fraction.
    EXPECT_NEAR(*Sound::lengthMs("blip"), 60, 1);

    struct Play {
        std::shared_ptr<SoundChannel> channel;
        EndCount end;
        // Taken before the sound starts, so the measured time can come out too long but never too
        // short.
        std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point ended;
    };
    auto start = [](std::vector<std::unique_ptr<Play>>& plays, int count) {
        for (int i = 0; i < count; ++i) {
            auto play = std::make_unique<Play>();
            play->channel = Sound::play("blip", (i % 3) * 10, 0, 0.4);
            play->end.listen(*play->channel);
            // Captures the heap object's address, which stays the same when the pointer moves into
            // the vector.
            play->channel->ended().add([p = play.get()] { p->ended = std::chrono::steady_clock::now(); });
            plays.push_back(std::move(play));
        }
    };
    auto pumpUntilEnded = [](const std::vector<std::unique_ptr<Play>>& plays) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        auto allEnded = [&] {
            return std::all_of(plays.begin(), plays.end(), [](auto& p) { return p->end.calls > 0; });
        };
        for (int frame = 0; frame < 1000 && !allEnded() && std::chrono::steady_clock::now() < deadline; ++frame) {
            runtime().runFrame(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A few frames past the last end, to catch an end that is reported twice.
        runtime().advanceFrames(5);
    };

    // Holds one channel throughout while the other sounds come and go around it.
    auto loop = Sound::play("blip", 0, -1);
    std::vector<std::unique_ptr<Play>> first;
    start(first, 40);  // more than the mixer's first allocation of channels
    pumpUntilEnded(first);
    for (auto& play : first) EXPECT_EQ(play->end.calls, 1);
    EXPECT_TRUE(loop->playing());

    // Stopping leaves a stale finish behind for the loop's channel, which a new play then takes.
    loop->stop();
    std::vector<std::unique_ptr<Play>> second;
    start(second, 5);
    pumpUntilEnded(second);
    for (auto& play : second) {
        EXPECT_EQ(play->end.calls, 1);
        if (Sound::backend() == Sound::Backend::Mixer) {
            // The shortest of these sounds still has 60 - 20 = 40 ms to play, so an end within 20
            // ms would be the loop's stale finish taken for its own. The null backend is left out
            // because its time follows frames of 5 ms, not the wall clock.
            EXPECT_GE(play->ended - play->started, std::chrono::milliseconds(20));
        }
    }
    EXPECT_EQ(Sound::activeCount(), 0u);
}

// The window opens the device on a worker: frames run meanwhile, the first sound waits for it
// and plays on it, and a shutdown before it is ready waits for it too.
TEST_F(SoundTest, ADeviceOpenedInTheBackgroundServesTheFirstSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Sound::init(Sound::Backend::Mixer);
    // Whichever backend a direct open gives on this machine, the background open has to arrive at
    // the same one.
    const Sound::Backend direct = Sound::backend();
    Sound::initInBackground();
    // Comes right after the background start, so the worker may still be opening the device.
    Sound::shutdown();
    EXPECT_EQ(Sound::backend(), Sound::Backend::Null);

    Sound::initInBackground();
    runtime().advanceFrames(3);
    writeWav(folder_ / "blip.wav", 60, 22050, 1);
    ASSERT_TRUE(Sound::lengthMs("blip").has_value());
    EXPECT_EQ(Sound::backend(), direct);
    auto channel = Sound::play("blip");
    EndCount end;
    end.listen(*channel);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Bounded by count and by time, so a missing end fails the test and does not hang it.
    for (int frame = 0; frame < 1000 && end.calls == 0 && std::chrono::steady_clock::now() < deadline; ++frame) {
        runtime().runFrame(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(channel->failed());
}

}  // namespace
