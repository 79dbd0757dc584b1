/*
 * Plays short generated sounds through SoundManager on a null backend, with the clock moved by
 * hand in 10 ms frames, so ends, loops and fades fall at known times. A play puts a SoundInstance
 * on the music or the effects list at a starting volume; later cap changes set the volume of what
 * is listed. When a sound ends, an entry with its id leaves the list first and the instance then
 * signals the id, whereas stopping or disposing signals nothing. The fixture must set the
 * application root and write the files before the sounds are played, and it undoes the global
 * state after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/Wav.h"
#include "platform/clip/ClipDocument.h"
#include "platform/clip/MovieClip.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "support/Services.h"
#include "support/TempFolder.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "platform/tween/Tween.h"
#include "tesmo/sound/SoundInstance.h"
#include "tesmo/sound/SoundManager.h"

namespace fs = std::filesystem;
using platform::runtime;
using platform::Sound;

namespace {

using wav::writeWav;

// Runs 10 ms frames for ms milliseconds.
void runMs(int ms) {
    // Whole frames only: 2010 gives 201 frames, and a remainder below 10 ms would be dropped.
    for (int i = 0; i < ms / 10; ++i) runtime().runFrame(10);
}

// Collects the ids that instances signal at their end, so an empty list after time has passed
// proves that no end was signalled. The listener stays attached when the returned Connection is
// dropped, but it writes into this object, which must therefore outlive the signals.
struct Ends {
    std::vector<std::string> ids;
    platform::Connection listen(SoundInstance& instance) {
        return instance.signal.add([this](const std::string& id) { ids.push_back(id); });
    }
};

using List = SoundManager::SoundList;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime().resetClock();
        // Set before SoundManager::init, which takes its sound folder from the application root.
        platform::Files::setApplicationRoot(app_.path());
        fs::create_directories(app_.path() / "sounds");
        // Sound lengths in ms, by asset file.
        for (auto [file, ms] : std::vector<std::pair<std::string, int>>{{"choose_word", 100},
                                                                       {"drop_word", 300},
                                                                       {"money", 500},
                                                                       {"select_pack", 3000},
                                                                       {"VX_TITLES_25sec_FINAL", 300},
                                                                       {"VX_SFX_Timeup1", 200},
                                                                       {"better_menu_music_loop", 200},
                                                                       {"30s_loop_pyramid", 2000}})
            writeWav(app_.path() / "sounds" / (file + ".wav"), ms);
        ASSERT_EQ(Sound::init(Sound::Backend::Null), Sound::Backend::Null);
        // The manager is given callbacks rather than values, so a test can change a setting
        // between two plays and the next play sees it.
        SoundManager::useSettings([this] { return musicSetting_; }, [this] { return soundSetting_; });
        SoundManager::init();
    }
    void TearDown() override {
        support::resetLibraryServices();
        Sound::shutdown();
        // TearDown runs before the members are destroyed, so the root stops naming the temporary
        // folder while that folder still exists.
        platform::Files::setApplicationRoot({});
    }

    double musicSetting_ = 1;
    double soundSetting_ = 1;

private:
    TempFolder app_;
};

TEST_F(SoundManagerTest, InitPointsAtTheApplicationSoundsAndSignalsOnce) {
    EXPECT_EQ(Sound::soundFolder(), platform::Files::applicationRoot() / "sounds");
    int calls = 0;
    // The signal belongs to the class and outlives this test, while the listener writes to a
    // local; the scoped connection takes it off in time. SetUp has already called init, so the
    // count covers only the call below.
    platform::ScopedConnection c = SoundManager::signal.add([&] { ++calls; });
    SoundManager::init();
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundManagerTest, IdsMapToTheirSoundFiles) {
    EXPECT_EQ(SoundManager::assetOf(SoundManager::VX_AMBIENT), "better_menu_music_loop");
    EXPECT_EQ(SoundManager::assetOf(SoundManager::loop_pyramid), "30s_loop_pyramid");
    // No file was written for this sound, so the mapping goes by the id alone and does not look on
    // disk.
    EXPECT_EQ(SoundManager::assetOf(SoundManager::crowd_lose_3), "crowd_lose_3");
    // An id outside the known set has no asset, so it cannot turn into a path that leaves the
    // sounds folder.
    EXPECT_EQ(SoundManager::assetOf("../money"), std::nullopt);

    auto ambient = SoundManager::playMusic(SoundManager::VX_AMBIENT, false);
    ASSERT_TRUE(ambient->channel());
    EXPECT_FALSE(ambient->channel()->failed());
    // 200 ms is the length written for better_menu_music_loop, which shows that the mapped file
    // was opened, while the instance keeps the id as its name.
    EXPECT_EQ(ambient->channel()->lengthMs(), 200);
    EXPECT_EQ(ambient->sndName(), "VX_AMBIENT");
}

TEST_F(SoundManagerTest, StartingVolumeIsTheSmallestOfCallCapAndSetting) {
    struct Case {
        bool music;
        // The starting volume is the minimum of the values for its own kind. An effect called at
        // 0.7 under a cap of 0.4 starts at 0.4; music with cap 0.6 and setting 0.2 starts at 0.2.
        // The rows that set the other kind to 0 and still expect 1 show that the two kinds do not
        // mix. callVolume reaches only the effects, as playMusic is not passed one here.
        double callVolume, soundCap, musicCap, soundSetting, musicSetting, expected;
    };
    const Case cases[] = {
        {false, 1, 1, 1, 1, 1, 1},       {false, 0.5, 1, 1, 1, 1, 0.5},  {false, 1, 0.3, 1, 1, 1, 0.3},
        {false, 0.7, 0.4, 1, 1, 1, 0.4}, {false, 1, 1, 1, 0, 1, 0},      {false, 1, 1, 0, 1, 0, 1},
        {true, 1, 1, 1, 1, 1, 1},        {true, 1, 1, 0.6, 1, 1, 0.6},   {true, 1, 1, 1, 1, 0, 0},
        {true, 1, 0, 1, 0, 1, 1},        {true, 1, 1, 0.6, 1, 0.2, 0.2},
    };
    for (const Case& c : cases) {
        // Emptied first, so that the list compared below holds just the new play.
        SoundManager::stopAll();
        // The caps go in before the play starts: a cap set afterwards would overwrite the starting
        // volume instead of taking part in the minimum.
        SoundManager::updateSndVolume(c.soundCap);
        SoundManager::updateMusicVolume(c.musicCap);
        soundSetting_ = c.soundSetting;
        musicSetting_ = c.musicSetting;
        auto s = c.music ? SoundManager::playMusic(SoundManager::money, false)
                         : SoundManager::playSFX(SoundManager::money, false, c.callVolume);
        const List& list = c.music ? SoundManager::musicVector() : SoundManager::soundVector();
        ASSERT_EQ(list, List{s});
        EXPECT_DOUBLE_EQ(s->channel()->volume(), c.expected)
            << (c.music ? "music" : "effect") << " call " << c.callVolume << " caps " << c.soundCap << "/"
            << c.musicCap << " settings " << c.soundSetting << "/" << c.musicSetting;
    }
}

TEST_F(SoundManagerTest, ANewCapSetsEveryListedSoundToExactlyTheCap) {
    auto quiet = SoundManager::playSFX(SoundManager::select_pack, false, 0.5);
    auto loud = SoundManager::playSFX(SoundManager::select_pack, true);
    auto music = SoundManager::playMusic(SoundManager::loop_pyramid, true);

    SoundManager::updateSndVolume(1);
    // It started at 0.5 and is raised to 1, so a cap is a value that gets assigned and not just an
    // upper limit.
    EXPECT_DOUBLE_EQ(quiet->volume(), 1);
    SoundManager::updateSndVolume(0.2);
    EXPECT_DOUBLE_EQ(SoundManager::soundVol(), 0.2);
    EXPECT_DOUBLE_EQ(quiet->volume(), 0.2);
    EXPECT_DOUBLE_EQ(loud->volume(), 0.2);
    EXPECT_DOUBLE_EQ(music->volume(), 1);

    SoundManager::updateMusicVolume(0.4);
    EXPECT_DOUBLE_EQ(music->volume(), 0.4);
    EXPECT_DOUBLE_EQ(loud->volume(), 0.2);

    // A restart of a loop keeps the cap.
    runMs(2010);
    EXPECT_DOUBLE_EQ(music->channel()->volume(), 0.4);
    // 2010 ms is one full pass of 2000 ms and one frame more, so the new pass stands near its
    // beginning.
    EXPECT_LT(music->channel()->positionMs(), 100);
}

TEST_F(SoundManagerTest, BackgroundSilencesEverythingAndTheRestoreBringsItBack) {
    auto music = SoundManager::playMusic(SoundManager::loop_pyramid, true);
    auto effect = SoundManager::playSFX(SoundManager::select_pack, false);
    // Reaches both lists at once, unlike the two calls below that each handle one kind.
    SoundManager::updateVolume(0);
    EXPECT_DOUBLE_EQ(music->volume(), 0);
    EXPECT_DOUBLE_EQ(effect->volume(), 0);

    // Started while silent: it plays at 0, yet ends and signals as usual.
    auto sting = SoundManager::playMusic(SoundManager::VX_SFX_Timeup1, false);
    Ends ends;
    ends.listen(*sting);
    EXPECT_DOUBLE_EQ(sting->volume(), 0);
    runMs(200);
    EXPECT_EQ(ends.ids, std::vector<std::string>{"VX_SFX_Timeup1"});

    soundSetting_ = 0;
    // Each setting is passed back as the cap of its kind, so music returns to 1 while the effects,
    // switched off in the meantime, stay at 0.
    SoundManager::updateSndVolume(soundSetting_);
    SoundManager::updateMusicVolume(musicSetting_);
    EXPECT_DOUBLE_EQ(music->volume(), 1);
    EXPECT_DOUBLE_EQ(effect->volume(), 0);
    auto late = SoundManager::playSFX(SoundManager::choose_word, false);
    EXPECT_DOUBLE_EQ(late->volume(), 0);
    // Effects switched on again: every effect still playing goes to full at once.
    soundSetting_ = 1;
    SoundManager::updateSndVolume(1);
    EXPECT_DOUBLE_EQ(effect->volume(), 1);
    EXPECT_DOUBLE_EQ(late->volume(), 1);
}

TEST_F(SoundManagerTest, AnEndSignalsItsIdOnceAfterTheListHasDroppedIt) {
    auto s = SoundManager::playSFX(SoundManager::money, false);
    std::vector<std::string> ids;
    bool listedWhenHeard = true;
    s->signal.addOnce([&](const std::string& id) {
        ids.push_back(id);
        // Asked from within the dispatch, because only there does the order of leaving the list
        // and signalling show.
        listedWhenHeard = SoundManager::getSound(SoundManager::money) != nullptr;
    });
    // One frame short of the 500 ms length: still listed and nothing heard.
    runMs(490);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(SoundManager::soundVector(), List{s});
    runMs(10);
    EXPECT_EQ(ids, std::vector<std::string>{"money"});
    EXPECT_FALSE(listedWhenHeard);
    EXPECT_TRUE(SoundManager::soundVector().empty());
    // Time well past the end shows that the signal does not repeat.
    runMs(1000);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(SoundManager::getSound(SoundManager::money), nullptr);
}

TEST_F(SoundManagerTest, AnEndRemovesTheFirstListedInstanceOfItsId) {
    // A, B, A: the second A ends first (the first is paused), yet the first A leaves the list.
    auto a1 = SoundManager::playSFX(SoundManager::choose_word, false);
    auto b = SoundManager::playSFX(SoundManager::money, false);
    auto a2 = SoundManager::playSFX(SoundManager::choose_word, false);
    runMs(50);
    // Paused at 50 of its 100 ms, so a2 reaches its end alone at 100 ms. Removal goes by id from
    // the front of the list, which takes out a1 and leaves b and a2.
    a1->pause();
    runMs(50);
    EXPECT_EQ(SoundManager::soundVector(), (List{b, a2}));
    // a1 has 50 ms left. When it ends, the only entry with its id is a2, so that one goes and b
    // remains.
    a1->resume();
    runMs(50);
    EXPECT_EQ(SoundManager::soundVector(), List{b});
    SoundManager::stopSFX();

    // B, A, C: A ends; C is still stopped by stopSFX and follows the next cap.
    auto b2 = SoundManager::playSFX(SoundManager::money, false);
    auto a = SoundManager::playSFX(SoundManager::choose_word, false);
    auto c = SoundManager::playSFX(SoundManager::drop_word, false);
    Ends cEnds;
    cEnds.listen(*c);
    runMs(100);
    EXPECT_EQ(SoundManager::soundVector(), (List{b2, c}));
    SoundManager::updateSndVolume(0.5);
    EXPECT_DOUBLE_EQ(c->volume(), 0.5);
    SoundManager::stopSFX();
    EXPECT_TRUE(SoundManager::soundVector().empty());
    // Stopping through the manager also takes the channel from the instance, so nothing is left
    // that could reach an end and signal.
    EXPECT_FALSE(c->channel());
    runMs(500);
    EXPECT_TRUE(cEnds.ids.empty());
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundManagerTest, AnInstanceTakenOffByAnotherEndPlaysOnAndSignalsItsOwn) {
    // A, A: the first is paused, so the second ends first and takes the first off the list.
    auto first = SoundManager::playSFX(SoundManager::choose_word, false);
    Ends ends;
    ends.listen(*first);
    runMs(50);
    first->pause();
    auto second = SoundManager::playSFX(SoundManager::choose_word, false);
    runMs(100);
    // The second has finished but is still listed, because its end took out the first, which stood
    // ahead of it with the same id.
    ASSERT_EQ(SoundManager::soundVector(), List{second});
    first->resume();
    std::weak_ptr<SoundInstance> watch = first;
    first.reset();  // nobody holds it now, as with most plays
    // 40 of the 50 ms that were left at the pause. Neither the list nor the test holds the
    // instance now, so its running sound has to keep it alive until the end.
    runMs(40);
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(watch.lock()->channel()->playing());
    EXPECT_TRUE(ends.ids.empty());
    runMs(10);
    EXPECT_EQ(ends.ids, std::vector<std::string>{"choose_word"});
    // Its end took the first listed play of its id, and it is let go once it is over.
    EXPECT_TRUE(SoundManager::soundVector().empty());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundManagerTest, AClipFrameSoundIsAnEffectUnderTheCapsAndSettings) {
    // Frame sounds of a clip reach the manager only through this hook, so it is set before the
    // clip moves to a frame with a sound.
    platform::MovieClip::setSoundHook(&SoundManager::playClipSound);
    std::string error;
    auto doc = platform::ClipDocument::parse(
        R"({"format":"clip","version":1,"frames":3,"width":10,"height":10,
            "sounds":{"2":"loop_pyramid","3":"select_pack"}})",
        ".", error);
    ASSERT_TRUE(doc) << error;
    auto clip = platform::MovieClip::create(doc, &error);
    ASSERT_TRUE(clip) << error;

    // With effects off, the frame sound still starts and is listed, only at volume 0, so that a
    // later cap can make it audible.
    soundSetting_ = 0;
    clip->gotoAndStop(2);
    ASSERT_EQ(SoundManager::soundVector().size(), 1u);
    auto pyramid = SoundManager::soundVector()[0];
    EXPECT_EQ(pyramid->sndName(), "loop_pyramid");
    EXPECT_EQ(pyramid->channel()->lengthMs(), 2000);  // its asset, the 30 s loop's file
    EXPECT_DOUBLE_EQ(pyramid->volume(), 0);
    EXPECT_TRUE(SoundManager::musicVector().empty());

    soundSetting_ = 1;
    SoundManager::updateSndVolume(0.5);
    EXPECT_DOUBLE_EQ(pyramid->volume(), 0.5);
    clip->gotoAndStop(3);
    ASSERT_EQ(SoundManager::soundVector().size(), 2u);
    // New plays are added at the back, so the sound of frame 3 stands after that of frame 2.
    auto pack = SoundManager::soundVector()[1];
    EXPECT_EQ(pack->sndName(), "select_pack");
    EXPECT_DOUBLE_EQ(pack->volume(), 0.5);
    SoundManager::updateVolume(0);  // the background
    EXPECT_DOUBLE_EQ(pack->volume(), 0);
    EXPECT_DOUBLE_EQ(pyramid->volume(), 0);

    // Unloading the clip stops its sounds and takes them off the list, without a signal.
    Ends ends;
    ends.listen(*pack);
    clip->unload();
    EXPECT_TRUE(SoundManager::soundVector().empty());
    EXPECT_EQ(Sound::activeCount(), 0u);
    // As long as the whole select_pack sound, so an end that was still pending would have been
    // signalled by now.
    runMs(3000);
    EXPECT_TRUE(ends.ids.empty());
}

TEST_F(SoundManagerTest, ALoopRestartsFromItsStartAndNeverSignals) {
    auto loop = SoundManager::playMusic(SoundManager::VX_AMBIENT, true);
    Ends ends;
    ends.listen(*loop);
    const auto firstChannel = loop->channel();
    // The channel itself is not told to repeat. The instance starts a new channel for each pass,
    // which is why the channel differs further down.
    EXPECT_EQ(firstChannel->loops(), 0);
    runMs(250);
    EXPECT_NE(loop->channel(), firstChannel);
    EXPECT_TRUE(loop->channel()->playing());
    // 250 ms into a 200 ms loop is 50 ms into the second pass, so no time is lost at the restart.
    EXPECT_DOUBLE_EQ(loop->channel()->positionMs(), 50);
    runMs(2000);
    EXPECT_TRUE(ends.ids.empty());
    EXPECT_EQ(SoundManager::musicVector(), List{loop});
    EXPECT_EQ(Sound::activeCount(), 1u);

    SoundManager::stopMusic();
    // Stopping also drops the listeners, so a late call cannot reach them.
    EXPECT_EQ(loop->signal.numListeners(), 0u);
    EXPECT_EQ(Sound::activeCount(), 0u);
    runMs(500);
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundManagerTest, AnEndListenerCanStartTheNextSound) {
    auto titles = SoundManager::playMusic(SoundManager::VX_TITLES_25sec_FINAL, false);
    titles->signal.addOnce([](const std::string&) { SoundManager::playMusic(SoundManager::VX_AMBIENT, true); });
    // Exactly the length of the titles. They have left the list before their listener runs, so the
    // music started from it is the only entry, at index 0.
    runMs(300);
    ASSERT_EQ(SoundManager::musicVector().size(), 1u);
    auto ambient = SoundManager::musicVector()[0];
    EXPECT_EQ(ambient->sndName(), "VX_AMBIENT");
    EXPECT_TRUE(ambient->channel()->playing());
    runMs(500);
    EXPECT_EQ(SoundManager::musicVector(), List{ambient});

    // Stopped before its end, the opening music hands over to nothing.
    SoundManager::stopMusic();
    auto again = SoundManager::playMusic(SoundManager::VX_TITLES_25sec_FINAL, false);
    again->signal.addOnce([](const std::string&) { SoundManager::playMusic(SoundManager::VX_AMBIENT, true); });
    runMs(100);
    // Stopped at 100 of 300 ms, which removes the listener along with the sound, so the follow-up
    // music is never started.
    SoundManager::stopMusic();
    runMs(500);
    EXPECT_TRUE(SoundManager::musicVector().empty());
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundManagerTest, ListenersAddedOrRemovedDuringTheEndDispatch) {
    auto s = SoundManager::playMusic(SoundManager::VX_SFX_Timeup1, false);
    std::vector<std::string> heard;
    // Declared ahead of the first listener, which captures it by reference and disconnects it
    // before its turn comes.
    platform::Connection second;
    s->signal.add([&](const std::string&) {
        heard.push_back("first");
        second.disconnect();
        s->signal.add([&](const std::string&) { heard.push_back("added"); });
    });
    second = s->signal.add([&](const std::string&) { heard.push_back("second"); });
    s->signal.add([&](const std::string&) { heard.push_back("third"); });
    runMs(200);
    // A listener removed during the dispatch is skipped even though it was due, and one added
    // during it is not called in the same round.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    runMs(500);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SoundManagerTest, StoppingEverythingFromAnEndListenerIsSafe) {
    auto sting = SoundManager::playMusic(SoundManager::VX_SFX_Timeup1, false);
    auto bed = SoundManager::playMusic(SoundManager::loop_pyramid, true);
    std::vector<std::string> heard;
    sting->signal.add([&](const std::string&) {
        heard.push_back("stop");
        SoundManager::stopAll();
    });
    sting->signal.add([&](const std::string&) { heard.push_back("after"); });
    std::weak_ptr<SoundInstance> watch = sting;
    // From here the test holds no strong reference, so the instance has to survive its own
    // dispatch while a listener empties the lists under it, and be released afterwards.
    sting.reset();
    runMs(200);
    // The sting had already left its list, so emptying the lists leaves its other listeners be.
    EXPECT_EQ(heard, (std::vector<std::string>{"stop", "after"}));
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(SoundManager::musicVector().empty());
    EXPECT_FALSE(bed->channel());
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundManagerTest, ListenersEndWithTheirOwner) {
    auto s = SoundManager::playSFX(SoundManager::choose_word, false);
    int scopedCalls = 0, keyedCalls = 0;
    {
        // The scope closes before the sound ends, so this listener is gone by then and its count
        // stays 0.
        platform::ScopedConnection screenListener = s->signal.add([&](const std::string&) { ++scopedCalls; });
    }
    const int owner = 0;
    // A key is made of an owner's address and a number. Adding twice under the same key leaves a
    // single listener, so one end counts 1 and not 2.
    const platform::Signal<std::string>::Key key{&owner, 1};
    s->signal.add(key, [&](const std::string&) { ++keyedCalls; });
    s->signal.add(key, [&](const std::string&) { ++keyedCalls; });
    auto other = SoundManager::playSFX(SoundManager::choose_word, false);
    other->signal.add(key, [&](const std::string&) { keyedCalls += 10; });
    // Keys are matched within one signal: removing it here leaves the listener on s in place. Had
    // the removal failed, the total would be 11.
    EXPECT_TRUE(other->signal.remove(key));
    runMs(100);
    EXPECT_EQ(scopedCalls, 0);
    EXPECT_EQ(keyedCalls, 1);
}

TEST_F(SoundManagerTest, APlayThatCannotSoundStillEndsAndSignals) {
    struct Case {
        std::string id;
        bool channel;
    };
    // A sound whose file is missing, and an id that is none of the app's sounds.
    for (const Case& c : {Case{SoundManager::crowd_lose_1, true}, Case{"not_a_sound", false}}) {
        auto s = SoundManager::playSFX(c.id, false);
        Ends ends;
        ends.listen(*s);
        // A known id whose file is missing gets a channel marked as failed, while an unknown id
        // gets no channel at all.
        EXPECT_EQ(static_cast<bool>(s->channel()), c.channel) << c.id;
        if (c.channel) {
            EXPECT_TRUE(s->channel()->failed());
        }
        // The end is held back to the next frame instead of being signalled inside playSFX, which
        // gives the caller time to attach a listener.
        EXPECT_TRUE(ends.ids.empty()) << c.id;
        runtime().runFrame(10);
        EXPECT_EQ(ends.ids, std::vector<std::string>{c.id});
        EXPECT_TRUE(SoundManager::soundVector().empty()) << c.id;
    }
    // A loop that cannot sound stays listed and silent, without a new play every frame.
    auto loop = SoundManager::playMusic("not_a_sound", true);
    auto missing = SoundManager::playMusic(SoundManager::crowd_lose_2, true);
    runMs(100);
    EXPECT_EQ(SoundManager::musicVector(), (List{loop, missing}));
    EXPECT_EQ(Sound::activeCount(), 0u);
}

TEST_F(SoundManagerTest, AFadeReachesItsValueUnderItsMaxVolume) {
    // The numbers are the start, the end value, the max volume and the seconds.
    auto s = SoundManager::fadeSFX(SoundManager::select_pack, 0, 0.6, 1, 1);
    EXPECT_EQ(SoundManager::soundVector(), List{s});
    EXPECT_DOUBLE_EQ(s->volume(), 0);
    runMs(500);
    // Halfway in time it is already past 0.3, the middle value, so the fade moves faster at first
    // than a straight line would.
    EXPECT_GT(s->volume(), 0.3);
    EXPECT_LT(s->volume(), 0.6);
    // 1020 ms in all, a little over the one second, so the fade has settled on its end value.
    runMs(520);
    EXPECT_DOUBLE_EQ(s->volume(), 0.6);

    // The max volume caps what reaches the channel; the fade itself goes on to its end value.
    auto capped = SoundManager::fadeSFX(SoundManager::select_pack, 0.8, 1, 0.5, 1);
    // The fade starts at 0.8, but the smaller max of 0.5 is what volume() gives.
    EXPECT_DOUBLE_EQ(capped->volume(), 0.5);
    runMs(1020);
    EXPECT_DOUBLE_EQ(capped->volume(), 0.5);
    // The field holds the uncapped fade value, so it differs from volume() whenever the max is
    // lower.
    EXPECT_DOUBLE_EQ(capped->_volume, 1);

    // fadeSnd starts from the present volume, not from its start argument.
    auto playing = SoundManager::playSFX(SoundManager::select_pack, false);
    playing->volume(0.8);
    playing->fadeSnd(0, 0, 1, 1);
    runtime().runFrame(10);
    // After one frame it is only just below 0.8; a fade from the start argument would already be
    // at 0.
    EXPECT_GT(playing->volume(), 0.75);
    EXPECT_LT(playing->volume(), 0.8);
}

TEST_F(SoundManagerTest, ACapStopsARunningFadeWhereItIs) {
    // A fade-out under a louder cap: the cap wins for good, the fade does not finish or dispose.
    auto s = SoundManager::fadeSFX(SoundManager::select_pack, 1, 0, 1, 1);
    runMs(300);
    ASSERT_LT(s->volume(), 0.8);
    // The fade had fallen below 0.8, so the cap raises the sound again and ends the fade.
    SoundManager::updateSndVolume(0.8);
    EXPECT_DOUBLE_EQ(s->volume(), 0.8);
    runMs(1000);
    EXPECT_DOUBLE_EQ(s->volume(), 0.8);
    // The fade's own value was set as well, not only what is heard, so nothing is left to pull the
    // volume down later.
    EXPECT_DOUBLE_EQ(s->_volume, 0.8);
    EXPECT_TRUE(s->channel()->playing());
    EXPECT_EQ(SoundManager::soundVector(), List{s});
}

TEST_F(SoundManagerTest, FadeMusicFadesOutAndDisposesTheMusicPlaying) {
    auto old = SoundManager::playMusic(SoundManager::loop_pyramid, true);
    Ends oldEnds;
    oldEnds.listen(*old);
    auto next = SoundManager::fadeMusic(SoundManager::VX_AMBIENT, 0, 1, 1, 1, true);
    runMs(500);
    EXPECT_GT(old->volume(), 0);
    EXPECT_LT(old->volume(), 1);
    runMs(520);
    EXPECT_FALSE(old->channel());
    // The new music is only 200 ms long and yet sounds after 1020 ms, so it loops while its fade
    // runs.
    EXPECT_DOUBLE_EQ(next->volume(), 1);
    // Disposed, not ended: still listed and never signalled.
    EXPECT_EQ(SoundManager::musicVector(), (List{old, next}));
    EXPECT_TRUE(oldEnds.ids.empty());
    EXPECT_EQ(Sound::activeCount(), 1u);
}

TEST_F(SoundManagerTest, PauseKeepsThePlaceAndStopAndDisposeSignalNothing) {
    auto s = SoundManager::playSFX(SoundManager::drop_word, false);
    Ends ends;
    ends.listen(*s);
    runMs(100);
    s->pause();
    runMs(1000);
    EXPECT_TRUE(ends.ids.empty());
    s->resume();
    // Resuming plays again from the stored place, 100 ms, so the second spent paused does not
    // count. Of the 300 ms, 200 remain, which the next two steps split into 190 and 10.
    EXPECT_DOUBLE_EQ(s->channel()->startMs(), 100);
    runMs(190);
    EXPECT_TRUE(ends.ids.empty());
    runMs(10);
    EXPECT_EQ(ends.ids, std::vector<std::string>{"drop_word"});

    auto stopped = SoundManager::playSFX(SoundManager::choose_word, false);
    Ends stoppedEnds;
    stoppedEnds.listen(*stopped);
    stopped->stop();
    runMs(200);
    EXPECT_TRUE(stoppedEnds.ids.empty());
    // Stopping the instance itself leaves it on the list, unlike stopSFX, which clears the list
    // too.
    EXPECT_EQ(SoundManager::soundVector(), List{stopped});

    stopped->dispose();
    // After dispose, resuming or setting a volume has no effect and does not create a new channel.
    stopped->resume();
    stopped->volume(0.5);
    EXPECT_FALSE(stopped->channel());
    EXPECT_EQ(Sound::activeCount(), 0u);
}

}  // namespace
