#pragma once
// The game's sound set: the recipe behind each sound of the game's sound table.
#include <functional>
#include <string>
#include <vector>

#include "contentgen/Generator.h"
#include "contentgen/sounds/SynthDsp.h"

namespace contentgen {

struct SoundAsset {
    std::string id;    // the name the game asks for
    std::string file;  // under sounds/, without .wav
    std::function<synth::Audio()> make;
};

// One per entry of the game's sound table, in its order; throws when an entry has no recipe.
const std::vector<SoundAsset>& soundAssets();

// The "sounds" step: writes sounds/<file>.wav for every asset.
void writeSounds(const Context& ctx);

}  // namespace contentgen
