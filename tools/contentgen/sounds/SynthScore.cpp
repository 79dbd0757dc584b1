/*
 * Turns written scores into finished audio. Note strings, chord progressions and drum patterns
 * become flat lists of notes timed in beats, and malformed pitches, lengths or chord names throw
 * instead of being guessed at. play() converts beats to seconds, adds swing, strum and random
 * variation, and has the mixer render each note through renderVoice. The mixer sums into a dry bus
 * and a reverb send; oneShot() or loop() then combines them and moves the dry bus out, so a mixer
 * yields one piece. One random generator serves both timing and voices, so the order of notes
 * affects the result.
 */
#include "contentgen/sounds/SynthScore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace contentgen::synth {
namespace {

// The views point into the caller's text, which must outlive them. Runs of whitespace count as one
// break, and blank text gives an empty list.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

double parseNumber(std::string_view s) {
    auto slash = s.find('/');
    // A fraction recurses on each side of the slash, so "1/3" is 1 divided by 3. Zero is rejected
    // on both sides, which also rules out a zero divisor.
    if (slash != std::string_view::npos)
        return parseNumber(s.substr(0, slash)) / parseNumber(s.substr(slash + 1));
    std::string str(s);
    std::size_t used = 0;
    double v = std::stod(str, &used);
    // stod stops at the first character it cannot use; comparing the count rejects leftovers such
    // as "2x".
    if (used != str.size() || v <= 0) throw std::invalid_argument("bad length '" + str + "'");
    return v;
}

// `used` reports how many characters the name took, so Progression can read the chord quality from
// what follows.
int pitchClass(std::string_view name, std::size_t& used) {
    static constexpr int natural[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad pitch '" + std::string(name) + "'");
    int pc = natural[name[0] - 'A'];
    used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps accidentals into 0..11: Cb is 0 - 1 = -1 and becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

// A token's body and its accent marks, stripped.
struct Marked {
    std::string body;
    double vel = 0.8;
};

Marked marks(std::string_view token) {
    Marked m;
    for (char ch : token) {
        // Marks may stand anywhere in a token, so "A4^:2" and "A4:2^" read the same. If both kinds
        // appear, the last one wins.
        if (ch == '^') m.vel = 1.0;
        else if (ch == '_') m.vel = 0.55;
        else m.body += ch;
    }
    return m;
}

// `sticky` is the caller's running length: a token with a colon replaces it, one without inherits
// it. In "C4:0.5 D4" both notes last half a beat.
std::pair<std::string, double> splitLength(const std::string& body, double& sticky) {
    auto colon = body.find(':');
    if (colon == std::string::npos) return {body, sticky};
    sticky = parseNumber(std::string_view(body).substr(colon + 1));
    return {body.substr(0, colon), sticky};
}

// The fourth of a sus4 chord stands in for its third. A bare "5" chord has neither and falls back
// to the major third.
int chordThird(const Chord& c) {
    for (int iv : c.intervals)
        if (iv == 3 || iv == 4 || iv == 5) return iv;
    return 4;
}

int chordFifth(const Chord& c) {
    for (int iv : c.intervals)
        if (iv == 6 || iv == 7 || iv == 8) return iv;
    return 7;
}

int chordSeventh(const Chord& c) {
    // Nine semitones count as a seventh only over a diminished fifth, as in dim7. In 6 and m6
    // chords they are the sixth, so those fall through to the minor seventh, 10.
    for (int iv : c.intervals)
        if (iv == 9 && chordFifth(c) == 6) return 9;
    for (int iv : c.intervals)
        if (iv == 10 || iv == 11) return iv;
    return 10;
}

// Gives semitones above the chord's root; "5" is 7 over C but 6 over Bdim. "A" is not known here
// because it depends on the next chord, so line() handles it first.
int degree(const std::string& d, const Chord& c) {
    if (d == "R") return 0;
    if (d == "b2") return 1;
    if (d == "2") return 2;
    if (d == "b3") return 3;
    if (d == "3") return chordThird(c);
    if (d == "4") return 5;
    if (d == "b5") return 6;
    if (d == "5") return chordFifth(c);
    if (d == "b6") return 8;
    if (d == "6") return 9;
    if (d == "b7") return 10;
    if (d == "7") return chordSeventh(c);
    if (d == "8") return 12;
    if (d == "10") return chordThird(c) + 12;
    if (d == "12") return chordFifth(c) + 12;
    if (d == "5-") return chordFifth(c) - 12;
    if (d == "7-") return chordSeventh(c) - 12;
    throw std::invalid_argument("bad degree '" + d + "'");
}

double velocityOf(char ch) {
    switch (ch) {
        case 'x': return 1.0;
        case 'o': return 0.65;
        case '-': return 0.35;
        default: return 0.0;
    }
}

std::vector<int> voiced(const Chord& c, int lowest) {
    std::vector<int> out;
    for (int iv : c.intervals) {
        int pc = (c.root + iv) % 12;
        // Lifts each pitch class to its first occurrence at or above `lowest`. With lowest 48, G
        // major (7, 11, 2) gives 55, 59 and 50, an inversion that stays within one octave. The
        // extra +12 is needed because % can be negative in C++.
        int m = lowest + ((pc - lowest) % 12 + 12) % 12;
        out.push_back(m);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Chord qualities as semitones above the root.
std::vector<int> chordIntervals(std::string_view q) {
    if (q.empty()) return {0, 4, 7};
    if (q == "m") return {0, 3, 7};
    if (q == "7") return {0, 4, 7, 10};
    if (q == "m7") return {0, 3, 7, 10};
    if (q == "maj7") return {0, 4, 7, 11};
    if (q == "dim") return {0, 3, 6};
    if (q == "dim7") return {0, 3, 6, 9};
    if (q == "aug") return {0, 4, 8};
    if (q == "sus4") return {0, 5, 7};
    if (q == "6") return {0, 4, 7, 9};
    if (q == "m6") return {0, 3, 7, 9};
    if (q == "9") return {0, 4, 7, 10, 14};
    if (q == "5") return {0, 7};
    throw std::invalid_argument("bad chord quality '" + std::string(q) + "'");
}

}  // namespace

int parsePitch(std::string_view name) {
    std::size_t used = 0;
    // Only the letter goes to pitchClass, because its wrapping would lose the octave. Cb4 must be
    // 12 * 5 + 0 - 1 = 59, just under C4; a wrapped Cb would land on 71.
    int natural = pitchClass(name.substr(0, 1), used);
    int shift = 0;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        shift = name[1] == '#' ? 1 : -1;
        used = 2;
    }
    std::string octave(name.substr(used));
    if (octave.empty() || !std::all_of(octave.begin(), octave.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        throw std::invalid_argument("bad pitch '" + std::string(name) + "'");
    return 12 * (std::stoi(octave) + 1) + natural + shift;
}

namespace {

Notes parseSeq(std::string_view text, double startBeat, double& endBeat) {
    Notes out;
    double beat = startBeat, length = 1.0;
    for (auto token : tokens(text)) {
        auto m = marks(token);
        auto [head, len] = splitLength(m.body, length);
        if (head != "r") {
            std::size_t from = 0;
            while (true) {
                auto plus = head.find('+', from);
                auto name = std::string_view(head).substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                // Notes of one chord are pushed in a row with an identical beat, which is how
                // play() recognises them for strumming.
                out.push_back({beat, len, static_cast<double>(parsePitch(name)), m.vel, 0});
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        // Rests advance the time as well: "C4:1 r:0.5 E4" puts E4 at beat 1.5 and ends at 2.
        beat += len;
    }
    endBeat = beat;
    return out;
}

}  // namespace

Notes seq(std::string_view text, double startBeat) {
    double end = 0;
    return parseSeq(text, startBeat, end);
}

Notes phrase(std::string_view text, double startBeat, double beats) {
    double end = 0;
    Notes out = parseSeq(text, startBeat, end);
    // The tolerance absorbs rounding from lengths such as 1/3, which do not add up exactly.
    if (std::abs(end - startBeat - beats) > 1e-6)
        throw std::logic_error("phrase lasts " + std::to_string(end - startBeat) + " beats, not " +
                               std::to_string(beats) + ": " + std::string(text));
    return out;
}

Notes grid(std::string_view pattern, double stepBeats, double startBeat, double midi) {
    Notes out;
    int step = 0;
    for (char ch : pattern) {
        // A space does not use up a step, but any other silent character does: "x..x" hits at
        // steps 0 and 3.
        if (ch == ' ') continue;
        if (double v = velocityOf(ch); v > 0) out.push_back({startBeat + step * stepBeats, stepBeats, midi, v, 0});
        ++step;
    }
    return out;
}

Notes transpose(Notes notes, double semitones) {
    for (auto& n : notes) n.midi += semitones;
    return notes;
}

Notes scaled(Notes notes, double velocity) {
    for (auto& n : notes) n.vel *= velocity;
    return notes;
}

void append(Notes& to, const Notes& more) { to.insert(to.end(), more.begin(), more.end()); }

Progression::Progression(std::string_view text) {
    double length = 4.0;
    for (auto token : tokens(text)) {
        auto [symbol, len] = splitLength(std::string(token), length);
        std::size_t used = 0;
        int root = pitchClass(symbol, used);
        chords_.push_back({total_, len, root, chordIntervals(std::string_view(symbol).substr(used))});
        total_ += len;
    }
    // at() relies on this: it needs a last chord to return and a total above zero to wrap by.
    if (chords_.empty()) throw std::invalid_argument("empty progression");
}

const Chord& Progression::at(double beat) const {
    // Over "C:4 Am:4", beat 8 wraps to 0 and finds C, while beat -1 becomes 7 and finds Am.
    double b = std::fmod(beat, total_);
    if (b < 0) b += total_;
    // The small margin lets a beat that rounding left just short of a boundary count as the next
    // chord.
    for (const auto& c : chords_)
        if (b < c.beat + c.beats - 1e-9) return c;
    return chords_.back();
}

// `barPatterns` must not be empty, since the bar number is taken modulo its size. The running
// length restarts at one beat in every bar.
Notes line(const Progression& prog, const std::vector<std::string>& barPatterns, int octave, double beatsPerBar) {
    Notes out;
    int bars = static_cast<int>(std::lround(prog.beats() / beatsPerBar));
    int base = 12 * (octave + 1);
    for (int bar = 0; bar < bars; ++bar) {
        double beat = bar * beatsPerBar, length = 1.0;
        for (auto token : tokens(barPatterns[static_cast<std::size_t>(bar) % barPatterns.size()])) {
            auto m = marks(token);
            auto [d, len] = splitLength(m.body, length);
            if (d != "r") {
                // Looked up per note, not per bar, so a pattern follows a chord change in mid-bar.
                const Chord& c = prog.at(beat);
                int root = base + c.root;
                int midi;
                if (d == "A") {
                    // Leads into the chord sounding when this note ends. In octave 2 the base is
                    // 36, so before an F chord (root 5) it plays 40, an E. In the last bar the
                    // lookup wraps to the first chord.
                    midi = base + prog.at(beat + len).root - 1;
                } else {
                    midi = root + degree(d, c);
                }
                out.push_back({beat, len, static_cast<double>(midi), m.vel, 0});
            }
            beat += len;
        }
        // Without this check a miscounted pattern would overlap the next bar or leave a gap.
        if (std::abs(beat - (bar + 1) * beatsPerBar) > 1e-6)
            throw std::logic_error("bar pattern does not fill its bar: " +
                                   barPatterns[static_cast<std::size_t>(bar) % barPatterns.size()]);
    }
    return out;
}

Notes comp(const Progression& prog, std::string_view barGrid, int lowest, double stepBeats, double beatsPerBar) {
    Notes hits = grid(barGrid, stepBeats);
    Notes out;
    int bars = static_cast<int>(std::lround(prog.beats() / beatsPerBar));
    for (int bar = 0; bar < bars; ++bar) {
        for (std::size_t h = 0; h < hits.size(); ++h) {
            double beat = bar * beatsPerBar + hits[h].beat;
            // The last hit of a bar is held to the bar line, even if the next bar starts with
            // silence.
            double end = bar * beatsPerBar + (h + 1 < hits.size() ? hits[h + 1].beat : beatsPerBar);
            const Chord& c = prog.at(beat);
            end = std::min(end, c.beat + c.beats);
            for (int m : voiced(c, lowest)) out.push_back({beat, end - beat, static_cast<double>(m), hits[h].vel, 0});
        }
    }
    return out;
}

Notes pads(const Progression& prog, int lowest) {
    Notes out;
    for (const auto& c : prog.chords())
        for (int m : voiced(c, lowest)) out.push_back({c.beat, c.beats, static_cast<double>(m), 0.7, 0});
    return out;
}

void Mixer::addAt(Samples& to, const Samples& s, std::size_t at, double gain) {
    // A bus grows only as far as its sounds reach, so the dry and send buses can differ in length
    // until oneShot() or loop() evens them out.
    if (to.size() < at + s.size()) to.resize(at + s.size(), 0.0f);
    for (std::size_t i = 0; i < s.size(); ++i) to[at + i] += static_cast<float>(s[i] * gain);
}

void Mixer::note(Voice voice, double atSec, const Tone& tone, double gain, double send) {
    Samples s;
    renderVoice(voice, tone, rate_, rng_, s, 0);
    sound(s, atSec, gain, send);
}

void Mixer::sound(const Samples& s, double atSec, double gain, double send) {
    // Random or negative offsets cannot reach before the start: times below zero are moved to
    // sample 0.
    auto at = static_cast<std::size_t>(std::lround(std::max(0.0, atSec) * rate_));
    addAt(dry_, s, at, gain);
    if (send > 0) addAt(send_, s, at, gain * send);
}

Audio Mixer::oneShot(const ReverbSettings& room, double reverbLevel, double targetPeak, double maxSeconds) {
    // Three extra seconds of silence give the reverb room to ring after the last sound.
    std::size_t n = std::max(dry_.size(), send_.size()) + static_cast<std::size_t>(3.0 * rate_);
    dry_.resize(n, 0.0f);
    send_.resize(n, 0.0f);
    Samples wet = reverb(send_, rate_, room, false);
    Audio out{rate_, std::move(dry_)};
    for (std::size_t i = 0; i < n; ++i) out.samples[i] += static_cast<float>(wet[i] * reverbLevel);
    finishOneShot(out.samples, rate_, 0.002, 0.03, maxSeconds);
    // The peak is set last, so cutting and fading cannot move it off target.
    masterByPeak(out.samples, targetPeak);
    return out;
}

Audio Mixer::loop(std::size_t loopSamples, const ReverbSettings& room, double reverbLevel, double targetRms) {
    for (Samples* bus : {&dry_, &send_}) {
        if (bus->size() < loopSamples) bus->resize(loopSamples, 0.0f);
        // The send is folded before the reverb runs, so tails crossing the loop point feed the
        // start of the loop too.
        foldTail(*bus, loopSamples);
    }
    Samples wet = reverb(send_, rate_, room, true);
    Audio out{rate_, std::move(dry_)};
    for (std::size_t i = 0; i < loopSamples; ++i) out.samples[i] += static_cast<float>(wet[i] * reverbLevel);
    masterByRms(out.samples, targetRms);
    return out;
}

void play(Mixer& mixer, const Song& song) {
    double secPerBeat = 60.0 / song.bpm;
    for (const auto& part : song.parts) {
        int strumIndex = 0;
        for (std::size_t i = 0; i < part.notes.size(); ++i) {
            const Note& n = part.notes[i];
            // Compares written beats, before swing and random delay, so a chord's notes count 0,
            // 1, 2 and each starts one `strum` later.
            strumIndex = (i > 0 && part.notes[i - 1].beat == n.beat) ? strumIndex + 1 : 0;
            double beat = n.beat;
            // Only notes exactly halfway through a beat swing. With swing 1, beat 1.5 moves to
            // 1.667; sixteenths at .25 and .75 stay put.
            if (std::abs(beat - std::floor(beat) - 0.5) < 1e-9) beat += song.swing / 6.0;
            // Every note draws twice from the shared generator, here and for its velocity, so
            // inserting a note changes the variation of those after it.
            double at = beat * secPerBeat + part.humanize * mixer.rng().uniform() + strumIndex * part.strum;
            Tone tone{n.midi, n.beats * secPerBeat * part.articulation, n.vel * (1.0 - 0.06 * mixer.rng().uniform()),
                      n.bend};
            mixer.note(part.voice, at, tone, part.gain, part.reverbSend);
        }
    }
}

Audio renderLoop(const Song& song, int rate, std::uint32_t seed, double targetRms) {
    Mixer mixer(rate, seed);
    play(mixer, song);
    // At 120 bpm, 32 beats last 16 seconds, or 705600 samples at a rate of 44100.
    auto samples = static_cast<std::size_t>(std::lround(song.beats * 60.0 / song.bpm * rate));
    return mixer.loop(samples, song.room, 1.0, targetRms);
}

Audio renderOneShot(const Song& song, int rate, std::uint32_t seed, double targetPeak, double maxSeconds) {
    Mixer mixer(rate, seed);
    play(mixer, song);
    return mixer.oneShot(song.room, 1.0, targetPeak, maxSeconds);
}

}  // namespace contentgen::synth
