/*
 * Pairs each entry of the game's sound table with a function that synthesises it, and writes the
 * results as WAV files. The table sets the order and the file names, while the recipe map only
 * supplies the functions. Both sides are checked against each other when the list is first built,
 * before anything is written. No audio is made until writeSounds calls an asset's make.
 */
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "contentgen/sounds/SynthCatalog.h"
#include "contentgen/sounds/SynthEffects.h"
#include "contentgen/sounds/SynthMusic.h"
#include "tesmo/sound/SoundTable.h"

namespace contentgen {

using namespace synth;

namespace {

using Recipe = std::function<Audio()>;

// How each sound of the game's table is made, by id.
std::map<std::string, Recipe, std::less<>> recipes() {
    std::map<std::string, Recipe, std::less<>> r{
        {"VX_TITLES_25sec_FINAL", titleTheme},
        {"VX_AMBIENT", menuLoop},
        {"VX_BED_MrZibbo_BackstreetDetective", bedBackstreetDetective},
        {"VX_BED_MrZibbo_BeachBalls", bedBeachBalls},
        {"VX_BED_MrZibbo_CopsRobbers", bedCopsRobbers},
        {"VX_BED_MrZibbo_FunkyDevil", bedFunkyDevil},
        {"VX_BED_MrZibbo_FurtiveFootsteps", bedFurtiveFootsteps},
        {"VX_BED_MrZibbo_HappyDays", bedHappyDays},
        {"VX_BED_MrZibbo_HonkyTonkWoman_1", bedHonkyTonk},
        {"VX_BED_MrZibbo_MeanStreets", bedMeanStreets},
        {"VX_BED_MrZibbo_OpenHighways", bedOpenHighways},
        {"VX_BED_MrZibbo_PunkRocker", bedPunkRocker},
        {"loop_pyramid", pyramidLoop},
        {"VX_SFX_Right", stingRight},
        {"VX_SFX_Timeup1", stingTimeUp},
        {"VX_SFX_Wrong1", buzzWrong},
        {"VX_SFX_Reveal", revealShimmer},
        {"VX_SFX_Sweep1", sweep},
        {"VX_SFX_Buzzer", buzzer},
        {"choose_word", chooseWord},
        {"drop_word", dropWord},
        {"choose_box", chooseBox},
        {"pyramid_star_box", starBox},
        {"select_pack", selectPack},
        {"money", money},
        {"end_music_win", victoryFanfare},
        {"end_music_lose", sadTrombone},
    };
    // The number is captured by value, since the recipe runs long after the loop variable is gone.
    for (int level = 1; level <= 5; ++level)
        r.emplace("pyramid_layer" + std::to_string(level), [level] { return pyramidLayer(level); });
    for (int v = 1; v <= 5; ++v) r.emplace("crowd_win_" + std::to_string(v), [v] { return crowdCheer(v); });
    for (int v = 1; v <= 3; ++v) r.emplace("crowd_lose_" + std::to_string(v), [v] { return crowdAww(v); });
    return r;
}

}  // namespace

const std::vector<SoundAsset>& soundAssets() {
    // Built on the first call and then shared. If a check throws, the static stays unset and the
    // next call builds it again.
    static const std::vector<SoundAsset> assets = [] {
        auto made = recipes();
        std::vector<SoundAsset> a;
        for (const auto& entry : kSoundTable) {
            auto recipe = made.find(entry.id);
            if (recipe == made.end()) throw std::runtime_error("no recipe for sound " + std::string(entry.id));
            a.push_back({std::string(entry.id), std::string(entry.file), recipe->second});
        }
        // Every table entry has found a recipe by now, so as long as table ids do not repeat, a
        // different count means a recipe was left over. Three entries against four recipes would
        // throw.
        if (a.size() != made.size()) throw std::runtime_error("a sound recipe names no sound of the game");
        return a;
    }();
    return assets;
}

void writeSounds(const Context& ctx) {
    for (const auto& asset : soundAssets()) {
        // Sounds are made one at a time, and the encoded bytes are released before the next
        // begins.
        auto bytes = encodeWav(asset.make());
        writeFile(ctx, "sounds/" + asset.file + ".wav", bytes);
    }
}

}  // namespace contentgen
