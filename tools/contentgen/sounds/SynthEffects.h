#pragma once
// The game's one-shot effects: stings, interface clicks, rewards, coins and crowds.
#include "contentgen/sounds/SynthDsp.h"

namespace contentgen::synth {

Audio stingRight();
Audio stingTimeUp();
Audio buzzWrong();
Audio revealShimmer();
Audio sweep();
Audio buzzer();
Audio chooseWord();
Audio dropWord();
Audio chooseBox();
Audio pyramidLayer(int level);  // 1..5, each grander than the last
Audio starBox();
Audio selectPack();
Audio money();
Audio crowdCheer(int variant);  // 1..4 short cheers, 5 the big one with applause
Audio crowdAww(int variant);    // 1..3

}  // namespace contentgen::synth
