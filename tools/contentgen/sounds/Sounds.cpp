#include <string>

#include "contentgen/sounds/SynthCatalog.h"
#include "contentgen/sounds/SynthEffects.h"
#include "contentgen/sounds/SynthMusic.h"

namespace contentgen {

using namespace synth;

const std::vector<SoundAsset>& soundAssets() {
    static const std::vector<SoundAsset> assets = [] {
        std::vector<SoundAsset> a{
            {"VX_TITLES_25sec_FINAL", "VX_TITLES_25sec_FINAL", false, titleTheme},
            {"VX_AMBIENT", "better_menu_music_loop", true, menuLoop},
            {"VX_BED_MrZibbo_BackstreetDetective", "VX_BED_MrZibbo_BackstreetDetective", true, bedBackstreetDetective},
            {"VX_BED_MrZibbo_BeachBalls", "VX_BED_MrZibbo_BeachBalls", true, bedBeachBalls},
            {"VX_BED_MrZibbo_CopsRobbers", "VX_BED_MrZibbo_CopsRobbers", true, bedCopsRobbers},
            {"VX_BED_MrZibbo_FunkyDevil", "VX_BED_MrZibbo_FunkyDevil", true, bedFunkyDevil},
            {"VX_BED_MrZibbo_FurtiveFootsteps", "VX_BED_MrZibbo_FurtiveFootsteps", true, bedFurtiveFootsteps},
            {"VX_BED_MrZibbo_HappyDays", "VX_BED_MrZibbo_HappyDays", true, bedHappyDays},
            {"VX_BED_MrZibbo_HonkyTonkWoman_1", "VX_BED_MrZibbo_HonkyTonkWoman_1", true, bedHonkyTonk},
            {"VX_BED_MrZibbo_MeanStreets", "VX_BED_MrZibbo_MeanStreets", true, bedMeanStreets},
            {"VX_BED_MrZibbo_OpenHighways", "VX_BED_MrZibbo_OpenHighways", true, bedOpenHighways},
            {"VX_BED_MrZibbo_PunkRocker", "VX_BED_MrZibbo_PunkRocker", true, bedPunkRocker},
            {"loop_pyramid", "30s_loop_pyramid", true, pyramidLoop},
            {"VX_SFX_Right", "VX_SFX_Right", false, stingRight},
            {"VX_SFX_Timeup1", "VX_SFX_Timeup1", false, stingTimeUp},
            {"VX_SFX_Wrong1", "VX_SFX_Wrong1", false, buzzWrong},
            {"VX_SFX_Reveal", "VX_SFX_Reveal", false, revealShimmer},
            {"VX_SFX_Sweep1", "VX_SFX_Sweep1", false, sweep},
            {"VX_SFX_Buzzer", "VX_SFX_Buzzer", false, buzzer},
            {"choose_word", "choose_word", false, chooseWord},
            {"drop_word", "drop_word", false, dropWord},
            {"choose_box", "choose_box", false, chooseBox},
            {"pyramid_star_box", "pyramid_star_box", false, starBox},
            {"select_pack", "select_pack", false, selectPack},
            {"money", "money", false, money},
            {"end_music_win", "end_music_win", false, victoryFanfare},
            {"end_music_lose", "end_music_lose", false, sadTrombone},
        };
        for (int level = 1; level <= 5; ++level) {
            std::string id = "pyramid_layer" + std::to_string(level);
            a.push_back({id, id, false, [level] { return pyramidLayer(level); }});
        }
        for (int v = 1; v <= 5; ++v) {
            std::string id = "crowd_win_" + std::to_string(v);
            a.push_back({id, id, false, [v] { return crowdCheer(v); }});
        }
        for (int v = 1; v <= 3; ++v) {
            std::string id = "crowd_lose_" + std::to_string(v);
            a.push_back({id, id, false, [v] { return crowdAww(v); }});
        }
        return a;
    }();
    return assets;
}

void writeSounds(const Context& ctx) {
    for (const auto& asset : soundAssets()) {
        auto bytes = encodeWav(asset.make());
        writeFile(ctx, "sounds/" + asset.file + ".wav", bytes);
    }
}

}  // namespace contentgen
