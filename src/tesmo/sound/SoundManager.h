#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "tesmo/sound/SoundInstance.h"

// Plays the app's sounds by id and keeps every play on one of two lists, effects and music.
// Each list has a cap; an effect plays at the smallest of the call's volume, the effects cap and
// the saved sound setting, music at the smaller of the music cap and the saved music setting.
// A new cap sets every listed sound to exactly that cap at once and stops its fade.
class SoundManager {
public:
    using SoundList = std::vector<std::shared_ptr<SoundInstance>>;
    // Reads one saved setting (0 or 1).
    using Setting = std::function<double()>;

    static constexpr const char* VX_TITLES_25sec_FINAL = "VX_TITLES_25sec_FINAL";
    static constexpr const char* VX_AMBIENT = "VX_AMBIENT";
    static constexpr const char* VX_BED_MrZibbo_BackstreetDetective = "VX_BED_MrZibbo_BackstreetDetective";
    static constexpr const char* VX_BED_MrZibbo_BeachBalls = "VX_BED_MrZibbo_BeachBalls";
    static constexpr const char* VX_BED_MrZibbo_CopsRobbers = "VX_BED_MrZibbo_CopsRobbers";
    static constexpr const char* VX_BED_MrZibbo_FunkyDevil = "VX_BED_MrZibbo_FunkyDevil";
    static constexpr const char* VX_BED_MrZibbo_FurtiveFootsteps = "VX_BED_MrZibbo_FurtiveFootsteps";
    static constexpr const char* VX_BED_MrZibbo_HappyDays = "VX_BED_MrZibbo_HappyDays";
    static constexpr const char* VX_BED_MrZibbo_HonkyTonkWoman_1 = "VX_BED_MrZibbo_HonkyTonkWoman_1";
    static constexpr const char* VX_BED_MrZibbo_MeanStreets = "VX_BED_MrZibbo_MeanStreets";
    static constexpr const char* VX_BED_MrZibbo_OpenHighways = "VX_BED_MrZibbo_OpenHighways";
    static constexpr const char* VX_BED_MrZibbo_PunkRocker = "VX_BED_MrZibbo_PunkRocker";
    static constexpr const char* loop_pyramid = "loop_pyramid";
    static constexpr const char* VX_SFX_Right = "VX_SFX_Right";
    static constexpr const char* VX_SFX_Timeup1 = "VX_SFX_Timeup1";
    static constexpr const char* VX_SFX_Wrong1 = "VX_SFX_Wrong1";
    static constexpr const char* VX_SFX_Reveal = "VX_SFX_Reveal";
    static constexpr const char* VX_SFX_Sweep1 = "VX_SFX_Sweep1";
    static constexpr const char* VX_SFX_Buzzer = "VX_SFX_Buzzer";
    static constexpr const char* choose_word = "choose_word";
    static constexpr const char* drop_word = "drop_word";
    static constexpr const char* choose_box = "choose_box";
    static constexpr const char* pyramid_layer1 = "pyramid_layer1";
    static constexpr const char* pyramid_layer2 = "pyramid_layer2";
    static constexpr const char* pyramid_layer3 = "pyramid_layer3";
    static constexpr const char* pyramid_layer4 = "pyramid_layer4";
    static constexpr const char* pyramid_layer5 = "pyramid_layer5";
    static constexpr const char* pyramid_star_box = "pyramid_star_box";
    static constexpr const char* select_pack = "select_pack";
    static constexpr const char* money = "money";
    static constexpr const char* crowd_win_1 = "crowd_win_1";
    static constexpr const char* crowd_win_2 = "crowd_win_2";
    static constexpr const char* crowd_win_3 = "crowd_win_3";
    static constexpr const char* crowd_win_4 = "crowd_win_4";
    static constexpr const char* crowd_win_5 = "crowd_win_5";
    static constexpr const char* crowd_lose_1 = "crowd_lose_1";
    static constexpr const char* crowd_lose_2 = "crowd_lose_2";
    static constexpr const char* crowd_lose_3 = "crowd_lose_3";
    static constexpr const char* end_music_win = "end_music_win";
    static constexpr const char* end_music_lose = "end_music_lose";

    // The sound file behind an id (in the application folder's "sounds"); nothing for an id
    // that is not one of the app's sounds.
    static std::optional<std::string> assetOf(const std::string& sndName);

    // Where the saved music and sound settings are read at every start of a play. Until it is
    // called (or for a null reader) a setting reads as 1, the first-run value.
    static void useSettings(Setting music_vol, Setting sound_vol);

    // Points the sound service at the application folder's sounds and dispatches signal.
    static void init();

    static std::shared_ptr<SoundInstance> playSFX(const std::string& sndName, bool loop, double volume = 1);
    // Music already playing goes on.
    static std::shared_ptr<SoundInstance> playMusic(const std::string& sndName, bool loop);
    // The fades apply neither the caps nor the settings, only the volumes given.
    static std::shared_ptr<SoundInstance> fadeSFX(const std::string& sndName, double start_volume = 0,
                                                  double end_volume = 1, double max_volume = 1, int duration = 1,
                                                  bool loop = false);
    // With fade_others every listed music first fades to 0 and is disposed (it stays listed).
    static std::shared_ptr<SoundInstance> fadeMusic(const std::string& sndName, double start_volume = 0,
                                                    double end_volume = 1, double max_volume = 1,
                                                    int duration = 1, bool loop = false, bool fade_others = true);

    // A sound that a clip's frame asks for: an effect played once, like any other under the
    // effects cap and the saved sound setting. The answer stops it and takes it off the list, for
    // when its clip is unloaded. The game hands this to the clips as their sound hook.
    static std::function<void()> playClipSound(const std::string& sndName);

    // Dispose every listed sound (no signal reaches its listeners), then empty the list.
    static void stopSFX();
    static void stopMusic();
    static void stopAll();

    // Registers an instance made by the caller, as the play operations do with their own.
    static void customSFX(const std::shared_ptr<SoundInstance>& instance);
    static void customMusic(const std::shared_ptr<SoundInstance>& instance);

    // The lists' end listeners: remove the first listed instance with that id, which need not
    // be the one that ended when two plays of one id are listed.
    static void removeSound(const std::string& sndName);
    static void removeMusic(const std::string& sndName);

    // The first listed instance with that id, or null.
    static std::shared_ptr<SoundInstance> getSound(const std::string& sndName);
    static std::shared_ptr<SoundInstance> getMusic(const std::string& sndName);

    static void updateSndVolume(double value);
    static void updateMusicVolume(double value);
    static void updateVolume(double value);

    static double soundVol() { return soundVol_; }
    static double musicVol() { return musicVol_; }
    static const SoundList& soundVector();
    static const SoundList& musicVector();

    // Dispatched once by init.
    static inline platform::Signal<> signal;

private:
    static inline double soundVol_ = 1;
    static inline double musicVol_ = 1;
};
