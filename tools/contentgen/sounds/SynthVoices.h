#pragma once
// The instruments: each renders one note, attack to the end of its release, into a buffer.
#include <cstddef>

#include "contentgen/sounds/SynthDsp.h"

namespace contentgen::synth {

enum class Voice {
    // pitched
    Bass, Upright, SynthBass, Pluck, Uke, Pizz, Piano, HonkyPiano, EPiano, Organ, Brass, MutedBrass,
    Trombone, Pad, Strings, Lead, Whistle, Clav, PowerChord, Glock, Vibes, Marimba, SteelDrum,
    Bell, Triangle, Timpani, ShepardPulse, ShepardPad,
    // drums; midi tunes the toms, congas and blocks
    Kick, Snare, Rim, Clap, HatClosed, HatOpen, Ride, Crash, Shaker, Brush, Tom, Conga, WoodBlock, Snap,
};

struct Tone {
    double midi = 60;
    double gate = 0.5;  // seconds held
    double vel = 0.8;   // 0..1
    double bend = 0;    // semitones glided over the gate
};

// Adds the note to out starting at sample `at`, growing out as needed. Noise comes from rng.
void renderVoice(Voice voice, const Tone& tone, int rate, Rng& rng, Samples& out, std::size_t at);

}  // namespace contentgen::synth
