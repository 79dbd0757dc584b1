#pragma once
// Writing music down: note lists in a small text notation, chord progressions, drum grids, and
// the mixer that turns them into a finished one-shot or a seamless loop.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contentgen/sounds/SynthDsp.h"
#include "contentgen/sounds/SynthVoices.h"

namespace contentgen::synth {

struct Note {
    double beat = 0;
    double beats = 1;
    double midi = 60;
    double vel = 0.8;
    double bend = 0;
};
using Notes = std::vector<Note>;

// Parses a note-name with octave ("C4", "F#3", "Bb5") into a MIDI number; throws on nonsense.
int parsePitch(std::string_view name);

// "C4:1 E4:0.5 G4 r:1 C4+E4+G4:2 A4^ B4_" - pitch or chord (joined by +) or r for a rest, then
// an optional length in beats (decimal or n/d) that sticks until changed; ^ accents, _ softens.
Notes seq(std::string_view text, double startBeat = 0);
// As seq, but the text must last exactly `beats`, so a miscounted bar is caught when generating.
Notes phrase(std::string_view text, double startBeat, double beats);

// One step per character: x loud, o medium, - ghost, anything else silent; spaces ignored.
Notes grid(std::string_view pattern, double stepBeats = 0.25, double startBeat = 0, double midi = 60);

Notes transpose(Notes notes, double semitones);
Notes scaled(Notes notes, double velocity);
void append(Notes& to, const Notes& more);

struct Chord {
    double beat;
    double beats;
    int root;  // pitch class 0..11
    std::vector<int> intervals;
};

// "C:4 Am:4 F:2 G:2", lengths in beats and sticky like seq. Chord symbols are a root with an
// optional accidental, then nothing (major) or m, 7, m7, maj7, dim, dim7, aug, sus4, 6, m6, 9, 5.
class Progression {
public:
    explicit Progression(std::string_view text);
    const Chord& at(double beat) const;  // wraps, so a loop's last bar leads into its first
    double beats() const { return total_; }
    const std::vector<Chord>& chords() const { return chords_; }

private:
    std::vector<Chord> chords_;
    double total_ = 0;
};

// Bass and arpeggio lines from chord degrees, pattern per bar, cycling when several are given:
// R root, 3/5/7 the chord's own, b2 2 b3 4 b5 6 b7 fixed, 8 octave, 10 third up an octave,
// 12 fifth up an octave, 5- and 7- an octave down, A the semitone under the root that the next
// note's chord has in this octave.
Notes line(const Progression& prog, const std::vector<std::string>& barPatterns, int octave,
           double beatsPerBar = 4);

// Chords voiced close above `lowest`, struck on the grid's hits, each held to the next hit and
// cut at a chord change.
Notes comp(const Progression& prog, std::string_view barGrid, int lowest, double stepBeats = 0.25,
           double beatsPerBar = 4);

// One sustained chord per chord of the progression.
Notes pads(const Progression& prog, int lowest);

struct Part {
    Voice voice;
    Notes notes;
    double gain = 1.0;
    double reverbSend = 0.15;
    double articulation = 0.9;  // fraction of the written length held
    double strum = 0.0;         // seconds between the notes of one chord
    double humanize = 0.004;    // up to this many seconds late, at random
};

struct Song {
    double bpm = 120;
    double beats = 32;          // a loop's length; one-shots end when their last notes die away
    double swing = 0.0;         // 1 delays off-beat eighths to the last triplet
    std::vector<Part> parts;
    ReverbSettings room;
};

// Accumulates notes and ready-made sounds into a dry bus and a reverb bus.
class Mixer {
public:
    Mixer(int rate, std::uint32_t seed) : rate_(rate), rng_(seed) {}
    Rng& rng() { return rng_; }
    void note(Voice voice, double atSec, const Tone& tone, double gain, double send);
    void sound(const Samples& s, double atSec, double gain, double send);
    // A finished one-shot at most maxSeconds long: reverb rings out, the end fades, the peak is set.
    Audio oneShot(const ReverbSettings& room, double reverbLevel, double targetPeak, double maxSeconds);
    // Exactly loopSamples long, with everything ringing past the end laid over the start.
    Audio loop(std::size_t loopSamples, const ReverbSettings& room, double reverbLevel, double targetRms);

private:
    static void addAt(Samples& to, const Samples& s, std::size_t at, double gain);
    int rate_;
    Rng rng_;
    Samples dry_, send_;
};

void play(Mixer& mixer, const Song& song);
Audio renderLoop(const Song& song, int rate, std::uint32_t seed, double targetRms = 0.16);
Audio renderOneShot(const Song& song, int rate, std::uint32_t seed, double targetPeak, double maxSeconds);

}  // namespace contentgen::synth
