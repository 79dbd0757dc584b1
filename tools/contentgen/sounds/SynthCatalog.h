#pragma once
// The game's sound set: which sound is written to which file, and how it is made.
#include <functional>
#include <string>
#include <vector>

#include "contentgen/Generator.h"
#include "contentgen/sounds/SynthDsp.h"

namespace contentgen {

struct SoundAsset {
    std::string id;    // the name the game asks for
    std::string file;  // under sounds/, without .wav
    bool loops;        // restarts seamlessly when played to its end
    std::function<synth::Audio()> make;
};

const std::vector<SoundAsset>& soundAssets();

// The "sounds" step: writes sounds/<file>.wav for every asset.
void writeSounds(const Context& ctx);

}  // namespace contentgen
