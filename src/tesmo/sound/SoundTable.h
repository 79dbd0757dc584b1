#pragma once
// The app's forty sounds: the id the game plays and its file under the application folder's
// "sounds" (without ".wav"). The sound manager, the content generator and the content check all
// read this one table. It is header-only and includes nothing of the game, so the generator can
// read it without linking any of the game's code.
#include <array>
#include <optional>
#include <string_view>

struct SoundTableEntry {
    std::string_view id;
    std::string_view file;
};

// Every sound's file carries its id as name, except the two loops.
inline constexpr std::array<SoundTableEntry, 40> kSoundTable{{
    {"VX_TITLES_25sec_FINAL", "VX_TITLES_25sec_FINAL"},
    {"VX_AMBIENT", "better_menu_music_loop"},
    {"VX_BED_MrZibbo_BackstreetDetective", "VX_BED_MrZibbo_BackstreetDetective"},
    {"VX_BED_MrZibbo_BeachBalls", "VX_BED_MrZibbo_BeachBalls"},
    {"VX_BED_MrZibbo_CopsRobbers", "VX_BED_MrZibbo_CopsRobbers"},
    {"VX_BED_MrZibbo_FunkyDevil", "VX_BED_MrZibbo_FunkyDevil"},
    {"VX_BED_MrZibbo_FurtiveFootsteps", "VX_BED_MrZibbo_FurtiveFootsteps"},
    {"VX_BED_MrZibbo_HappyDays", "VX_BED_MrZibbo_HappyDays"},
    {"VX_BED_MrZibbo_HonkyTonkWoman_1", "VX_BED_MrZibbo_HonkyTonkWoman_1"},
    {"VX_BED_MrZibbo_MeanStreets", "VX_BED_MrZibbo_MeanStreets"},
    {"VX_BED_MrZibbo_OpenHighways", "VX_BED_MrZibbo_OpenHighways"},
    {"VX_BED_MrZibbo_PunkRocker", "VX_BED_MrZibbo_PunkRocker"},
    {"loop_pyramid", "30s_loop_pyramid"},
    {"VX_SFX_Right", "VX_SFX_Right"},
    {"VX_SFX_Timeup1", "VX_SFX_Timeup1"},
    {"VX_SFX_Wrong1", "VX_SFX_Wrong1"},
    {"VX_SFX_Reveal", "VX_SFX_Reveal"},
    {"VX_SFX_Sweep1", "VX_SFX_Sweep1"},
    {"VX_SFX_Buzzer", "VX_SFX_Buzzer"},
    {"choose_word", "choose_word"},
    {"drop_word", "drop_word"},
    {"choose_box", "choose_box"},
    {"pyramid_layer1", "pyramid_layer1"},
    {"pyramid_layer2", "pyramid_layer2"},
    {"pyramid_layer3", "pyramid_layer3"},
    {"pyramid_layer4", "pyramid_layer4"},
    {"pyramid_layer5", "pyramid_layer5"},
    {"pyramid_star_box", "pyramid_star_box"},
    {"select_pack", "select_pack"},
    {"money", "money"},
    {"crowd_win_1", "crowd_win_1"},
    {"crowd_win_2", "crowd_win_2"},
    {"crowd_win_3", "crowd_win_3"},
    {"crowd_win_4", "crowd_win_4"},
    {"crowd_win_5", "crowd_win_5"},
    {"crowd_lose_1", "crowd_lose_1"},
    {"crowd_lose_2", "crowd_lose_2"},
    {"crowd_lose_3", "crowd_lose_3"},
    {"end_music_win", "end_music_win"},
    {"end_music_lose", "end_music_lose"},
}};

constexpr std::optional<std::string_view> soundFileOf(std::string_view id) {
    for (const auto& entry : kSoundTable)
        if (entry.id == id) return entry.file;
    return std::nullopt;
}
