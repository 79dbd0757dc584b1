#pragma once
// The game's music: the title theme, the menu loop, the puzzle beds, the final-round loop and
// the two end-of-game stings. Loops are whole bars and restart without a seam.
#include "contentgen/sounds/SynthDsp.h"

namespace contentgen::synth {

Audio titleTheme();
Audio menuLoop();
Audio bedBackstreetDetective();
Audio bedBeachBalls();
Audio bedCopsRobbers();
Audio bedFunkyDevil();
Audio bedFurtiveFootsteps();
Audio bedHappyDays();
Audio bedHonkyTonk();
Audio bedMeanStreets();
Audio bedOpenHighways();
Audio bedPunkRocker();
Audio pyramidLoop();
Audio victoryFanfare();
Audio sadTrombone();

}  // namespace contentgen::synth
