#pragma once
// The drum kit: the unpitched voices (midi tunes only the toms, congas and blocks).
#include "contentgen/sounds/SynthCanvas.h"
#include "contentgen/sounds/SynthVoices.h"

namespace contentgen::synth::voices {

// Writes one drum hit into c; a pitched voice writes nothing.
void renderDrum(Voice voice, const Tone& n, int rate, Rng& rng, Canvas& c);

}  // namespace contentgen::synth::voices
