/*
 * Builds the game's one-shot effects by layering sounds in a Mixer. Helpers return raw buffers for
 * buzzes, chirps, noise and crowd voices; each public function creates a Mixer with a fixed seed,
 * adds those buffers with sound and instrument notes with note, and returns what oneShot makes of
 * the mix. Buffers carry no sample rate, so a helper's rate has to match its Mixer's: crowd
 * helpers use kCrowdRate and the others kRate. Random draws within an effect share the Mixer's
 * Rng, so adding, removing or reordering one changes everything drawn after it.
 */
#include "contentgen/sounds/SynthEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "contentgen/sounds/SynthScore.h"

namespace contentgen::synth {
namespace {

constexpr int kRate = kEffectRate;
// Crowds are voices, claps and noise with little above 10 kHz, and there are hundreds of voices.
constexpr int kCrowdRate = kMusicRate;

// Fractions of a sample are cut off, so with timeOf the last index still lies before the requested
// end. The envelopes that divide by the length rely on this.
std::size_t samplesFor(double seconds, int rate = kRate) { return static_cast<std::size_t>(seconds * rate); }
double timeOf(std::size_t i, int rate = kRate) { return static_cast<double>(i) / rate; }

// The calls below are rows of bare numbers, so the order matters: start, midi, gate, velocity,
// gain, send, then an optional bend.
void note(Mixer& m, Voice v, double at, double midi, double gate, double vel, double gain, double send,
          double bend = 0) {
    m.note(v, at, Tone{midi, gate, vel, bend}, gain, send);
}

// A harsh electric buzz: detuned saws and a square, chopped by mains-like tremolo.
Samples buzz(double hz, double seconds, double bendSemis, double tremoloHz, double cutoff) {
    Samples s(samplesFor(seconds));
    Svf lp;
    lp.set(cutoff, 0.8, kRate);
    // Staggered start phases keep the three oscillators from starting in step. The second is 1.2%
    // sharp, which at 233 Hz beats about 2.8 times a second; the third sits roughly an octave up.
    std::array<double, 3> phases{0, 0.3, 0.6};
    std::array<double, 3> ratios{1.0, 1.012, 2.003};
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        // The bend is spread evenly in semitones over the whole sound: 165 Hz with -1 ends near
        // 155.7 Hz.
        double f = hz * std::exp2(bendSemis * t / seconds / 12.0);
        double v = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            double dt = f * ratios[k] / kRate;
            v += k == 2 ? 0.5 * pulseWave(phases[k], dt, 0.5) : sawWave(phases[k], dt);
            phases[k] += dt;
            phases[k] -= std::floor(phases[k]);
        }
        // The tremolo moves between 0.5 and 1, so the buzz pulses but never drops out.
        double chop = 0.75 + 0.25 * sine(tremoloHz * t);
        // A 4 ms rise and a 30 ms fall remove the clicks a waveform cut at full level would make.
        double env = std::min(1.0, t / 0.004) * std::min(1.0, (seconds - t) / 0.03);
        s[i] = static_cast<float>(lp.process(v).low * chop * env * 0.4);
    }
    return s;
}

// A sine whose pitch glides exponentially from one frequency to another: pops and blips.
Samples chirp(double fromHz, double toHz, double glideSec, double decaySec, double seconds) {
    Samples s(samplesFor(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i);
        // With fromHz equal to toHz the glide term vanishes and glideSec has no effect; several
        // callers pass 1 there to get a plain decaying tone.
        double f = toHz + (fromHz - toHz) * std::exp(-t / glideSec);
        // The phase is summed step by step, because multiplying a changing frequency by t would
        // bend the pitch wrongly.
        phase += f / kRate;
        s[i] = static_cast<float>(sine(phase) * std::min(1.0, t / 0.001) * std::exp(-t / decaySec));
    }
    return s;
}

// Band-passed noise whose centre sweeps exponentially, shaped by a rise-and-fall envelope.
Samples noiseSweep(Rng& rng, double fromHz, double toHz, double seconds, double peakAt, double q) {
    Samples s(samplesFor(seconds));
    Svf band;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double u = timeOf(i) / seconds;
        // Retuning needs a tangent, so it happens every 32 samples. Index 0 qualifies, so the
        // filter is set before its first use. The sweep is even in octaves: from 300 to 6000 Hz
        // the middle is about 1342 Hz, not 3150.
        if ((i & 31) == 0) band.set(fromHz * std::pow(toHz / fromHz, u), q, kRate);
        // u stays below 1, which keeps the base of the second pow positive; a negative base with
        // exponent 1.5 would give NaN.
        double env = u < peakAt ? std::pow(u / peakAt, 2.0) : std::pow((1.0 - u) / (1.0 - peakAt), 1.5);
        s[i] = static_cast<float>(band.process(rng.noise()).band * env);
    }
    return s;
}

// High, glittering noise that flickers: the sparkle under rewards.
Samples sparkle(Rng& rng, double seconds, double flickerHz) {
    Samples s(samplesFor(seconds));
    OnePole hp1, hp2;
    hp1.set(6000, kRate);
    hp2.set(6000, kRate);
    double level = 0, target = 0;
    // Samples between new flicker levels: 40 per second gives 1102. The value is used as a divisor
    // below, so flickerHz must not exceed the sample rate.
    auto period = static_cast<std::size_t>(kRate / flickerHz);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // About half the steps aim at silence and the others at a random level, so the glitter
        // comes in irregular flashes. A step uses one or two random values.
        if (i % period == 0) target = rng.uniform() < 0.5 ? rng.uniform() : 0.0;
        // Easing towards the target over about 250 samples, or 6 ms, avoids a click at each new
        // level.
        level += 0.004 * (target - level);
        double u = timeOf(i) / seconds;
        double env = std::sin(kPi * u);
        s[i] = static_cast<float>(hp2.highpass(hp1.highpass(rng.noise())) * level * env);
    }
    return s;
}

// One small coin: a few inharmonic high partials that ring briefly after a tick.
void coin(Samples& s, std::size_t at, Rng& rng, double vel) {
    static constexpr std::array<double, 4> ratios{1.0, 1.38, 1.93, 2.61};
    double base = rng.range(2600, 4200);
    double tau = rng.range(0.04, 0.12);
    // After seven time constants the ring is down to about a thousandth, so ending the buffer
    // there is not heard. The buffer grows when the coin reaches past its end.
    std::size_t n = samplesFor(tau * 7);
    if (s.size() < at + n) s.resize(at + n, 0.0f);
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        double hz = base * ratios[k];
        if (hz > 0.45 * kRate) continue;
        Phasor osc(hz, kRate, rng.range(0, kTwoPi));
        // Higher partials are both quieter and shorter: the fourth has a quarter of the first
        // one's level and 40% of its decay time.
        double amp = vel / (1.0 + k), decay = tau / (1.0 + 0.5 * k);
        for (std::size_t i = 0; i < n; ++i) s[at + i] += static_cast<float>(osc.next() * amp * std::exp(-timeOf(i) / decay));
    }
    // The 2 ms tick always fits the space made above, because even the shortest coin lasts 0.28 s.
    for (std::size_t i = 0; i < samplesFor(0.002); ++i)
        s[at + i] += static_cast<float>(rng.noise() * vel * 0.6 * (1.0 - timeOf(i) / 0.002));
}

// ---- crowds ----

struct Vowel {
    // Centre frequencies in Hz of the three resonances that make a vowel recognisable.
    double f1, f2, f3;
};

// One voice in the crowd: a glottal buzz through three formants, pitch and vowel moving.
Samples crowdVoice(Rng& rng, double f0, double seconds, Vowel from, Vowel to, double pitchStart, double pitchPeak,
                   double pitchEnd) {
    Samples s(samplesFor(seconds, kCrowdRate));
    std::array<Svf, 3> formants;
    // One factor moves all three formants together, so speakers differ in size while the vowel
    // stays the same.
    double spread = rng.range(0.9, 1.12);
    double vibHz = rng.range(4.5, 7.0), vibDepth = rng.range(0.01, 0.035);
    double attack = rng.range(0.04, 0.14);
    double phase = rng.uniform();
    OnePole breath;
    breath.set(3000, kCrowdRate);
    Control pitch, env;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i, kCrowdRate), u = t / seconds;
        // The pitch climbs for the first fifth of the call and then falls to its end. With f0 200
        // and factors 0.95, 1.12 and 0.85 it goes from 190 to 224 and down to 170 Hz, with vibrato
        // on top.
        double f = pitch(i, kCrowdRate, [&](double at) {
            double w = at / seconds;
            double contour = w < 0.2 ? pitchStart + (pitchPeak - pitchStart) * (w / 0.2)
                                     : pitchPeak + (pitchEnd - pitchPeak) * ((w - 0.2) / 0.8);
            return f0 * contour * (1.0 + vibDepth * sine(vibHz * at));
        });
        // Formants move slowly, so retuning them every 64 samples is enough, and it matters with
        // dozens of voices. The vowel reaches its final shape two thirds of the way through.
        if ((i & 63) == 0) {
            double w = std::min(1.0, u * 1.5);
            formants[0].set((from.f1 + (to.f1 - from.f1) * w) * spread, 6.0, kCrowdRate);
            formants[1].set((from.f2 + (to.f2 - from.f2) * w) * spread, 10.0, kCrowdRate);
            formants[2].set((from.f3 + (to.f3 - from.f3) * w) * spread, 14.0, kCrowdRate);
        }
        double dt = f / kCrowdRate;
        double src = sawWave(phase, dt) + 0.3 * breath.lowpass(rng.noise());
        phase += dt;
        phase -= std::floor(phase);
        // The formants work side by side on the same source, the higher ones weaker, rather than
        // one after another, which would leave very little signal.
        double v = formants[0].process(src).band + 0.6 * formants[1].process(src).band +
                   0.3 * formants[2].process(src).band;
        double level = env(i, kCrowdRate, [&](double at) {
            // Control looks up to 16 samples ahead and so may ask for a time past the end. Without
            // this limit, 1 - w would turn negative and pow would return NaN.
            double w = std::min(1.0, at / seconds);
            return std::min(1.0, at / attack) * (w < 0.55 ? 1.0 : std::pow((1.0 - w) / 0.45, 1.4));
        });
        s[i] = static_cast<float>(v * level);
    }
    return s;
}

// The room full of people underneath the voices.
Samples murmur(Rng& rng, double seconds, double attack, double releaseFrom) {
    // Noise kept roughly between 250 and 1800 Hz, so it reads as distant talk and not as hiss. It
    // holds its level until releaseFrom and then fades with a time constant of 0.4 s.
    Samples s(samplesFor(seconds, kCrowdRate));
    OnePole lp, hp;
    lp.set(1800, kCrowdRate);
    hp.set(250, kCrowdRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i, kCrowdRate);
        double env = std::min(1.0, t / attack) * (t < releaseFrom ? 1.0 : std::exp(-(t - releaseFrom) / 0.4));
        s[i] = static_cast<float>(hp.highpass(lp.lowpass(rng.noise())) * env);
    }
    return s;
}

void clapAt(Samples& s, std::size_t at, Rng& rng, double vel) {
    Svf band;
    // Each clap gets its own centre frequency and decay, so a crowd does not sound like one pair
    // of hands repeated.
    band.set(rng.range(900, 2300), 1.2, kCrowdRate);
    double tau = rng.range(0.008, 0.016);
    std::size_t n = samplesFor(tau * 8, kCrowdRate);
    if (s.size() < at + n) s.resize(at + n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        double t = timeOf(i, kCrowdRate);
        s[at + i] += static_cast<float>(band.process(rng.noise()).band * std::min(1.0, t / 0.001) * std::exp(-t / tau) * vel);
    }
}

// Applause: claps at random, their rate following a swell and a fade.
Samples applause(Rng& rng, double seconds, double perSecond, double start, double fadeFrom) {
    // The claps come one after another in time; each step picks a loudness, mixes a clap in and
    // draws the wait until the next.
    Samples s(samplesFor(seconds, kCrowdRate));
    double t = start;
    while (t < seconds - 0.1) {
        // The swell starts at 0.2 and is full 0.4 s after start. The fade is held at 0.05 or more,
        // because density divides the waiting time below.
        double density = t < fadeFrom ? std::min(1.0, (t - start + 0.1) / 0.5) : std::max(0.05, (seconds - t) / (seconds - fadeFrom));
        clapAt(s, samplesFor(t, kCrowdRate), rng, rng.range(0.3, 1.0) * std::sqrt(density));
        // Exponentially distributed waits make the claps independent of each other, as in a real
        // crowd. At 20 per second and full density the average gap is 50 ms. uniform stays below
        // 1, so the logarithm never sees zero.
        t += -std::log(1.0 - rng.uniform()) / (perSecond * density);
    }
    // A clap may last 0.128 s but can start just over 0.1 s before the end, so the buffer may have
    // grown and is cut back.
    s.resize(samplesFor(seconds, kCrowdRate));
    return s;
}

// A finger whistle: a quick rise to a high steady tone, a wobble, and a drop at the end.
Samples whistleCall(Rng& rng, double seconds) {
    Samples s(samplesFor(seconds, kCrowdRate));
    double top = rng.range(2300, 3100), phase = 0;
    // About half the whistles are of the second kind: past 55% of their length they jump to
    // slightly above the top note and slide down to 0.55 of it. The others hold their pitch to the
    // end.
    bool wolf = rng.uniform() < 0.5;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeOf(i, kCrowdRate), u = t / seconds;
        double f = top * (0.6 + 0.4 * std::min(1.0, u / 0.15));
        if (wolf && u > 0.55) f = top * (1.05 - 0.5 * (u - 0.55) / 0.45);
        f *= 1.0 + 0.01 * sine(7.0 * t);
        phase += f / kCrowdRate;
        double env = std::min(1.0, u / 0.08) * std::min(1.0, (1.0 - u) / 0.12);
        s[i] = static_cast<float>((sine(phase) + 0.05 * rng.noise()) * env);
    }
    return s;
}

// The table in crowdCheer fills these fields by position, so their order must not change without
// it. Its first row means 2.6 s, 26 voices, 12 claps a second, one whistle, half the voices high,
// seed 301.
struct CrowdShape {
    double seconds;
    int voices;
    double claps;     // per second at full swell
    int whistles;
    double highShare; // how many voices are high
    std::uint32_t seed;
};

// Layers many single voices, then a murmur, then applause and whistles if the shape asks for them.
Audio cheer(const CrowdShape& shape) {
    Mixer m(kCrowdRate, shape.seed);
    Rng& rng = m.rng();
    static constexpr std::array<Vowel, 3> opens{{{400, 2200, 2900}, {500, 1900, 2600}, {350, 2300, 3000}}};
    static constexpr std::array<Vowel, 3> wides{{{750, 1750, 2600}, {800, 1300, 2500}, {700, 1200, 2600}}};
    double voiceLen = shape.seconds * 0.8;
    for (int v = 0; v < shape.voices; ++v) {
        bool high = rng.uniform() < shape.highShare;
        double f0 = high ? rng.range(230, 380) : rng.range(110, 190);
        double len = voiceLen * rng.range(0.6, 1.0);
        // The latest start is 20% of the length and the longest voice 80%, so no voice runs past
        // shape.seconds.
        double at = rng.range(0.0, shape.seconds * 0.2);
        // Both vowels are drawn even for a "woo", which ignores them.
        auto from = opens[rng.next() % opens.size()];
        auto to = wides[rng.next() % wides.size()];
        // Some shout "yay", some "woo" up high.
        bool woo = rng.uniform() < 0.3;
        Samples voice = woo ? crowdVoice(rng, f0, len, {300, 800, 2400}, {380, 900, 2500}, 0.9, 1.5, 1.1)
                            : crowdVoice(rng, f0, len, from, to, 0.95, 1.12, 0.85);
        // Independent voices add in power, so dividing by the square root of their number keeps
        // the crowd's loudness similar whether 22 or 48 people shout. With 26 voices the factor is
        // about 0.196.
        m.sound(voice, at, rng.range(0.4, 1.0) / std::sqrt(shape.voices), 0.3);
    }
    m.sound(murmur(rng, shape.seconds, 0.2, shape.seconds * 0.6), 0, 0.25, 0.2);
    // The waiting time in applause divides by this rate, so a shape without claps has to skip it.
    if (shape.claps > 0)
        m.sound(applause(rng, shape.seconds, shape.claps, 0.1, shape.seconds * 0.55), 0, 2.2, 0.25);
    for (int w = 0; w < shape.whistles; ++w) {
        double len = rng.range(0.5, 0.9);
        double at = rng.range(0.1, shape.seconds * 0.45);
        m.sound(whistleCall(rng, len), at, 0.3, 0.3);
    }
    return m.oneShot({0.8, 0.45, 0.015, 250}, 0.8, 0.8, shape.seconds + 0.4);
}

}  // namespace

// Four quick notes climb a C major chord 60 ms apart, with Glock an octave above Pluck. The last
// starts at 0.18 s, and at 0.26 s the full chord lands with Strings and Timpani beneath it.
Audio stingRight() {
    Mixer m(kRate, 201);
    const std::array<double, 4> arp{72, 76, 79, 84};
    for (std::size_t i = 0; i < arp.size(); ++i) {
        double at = 0.06 * static_cast<double>(i);
        note(m, Voice::Glock, at, arp[i] + 12, 0.2, 0.8, 0.35, 0.3);
        note(m, Voice::Pluck, at, arp[i], 0.2, 0.9, 0.4, 0.2);
    }
    for (double midi : {72.0, 76.0, 79.0, 84.0}) note(m, Voice::Brass, 0.26, midi, 0.7, 0.9, 0.25, 0.3);
    note(m, Voice::Strings, 0.26, 60, 0.8, 0.7, 0.2, 0.3);
    note(m, Voice::Glock, 0.3, 96, 0.2, 0.7, 0.3, 0.4);
    note(m, Voice::Triangle, 0.26, 100, 0.2, 0.5, 0.15, 0.3);
    note(m, Voice::Timpani, 0.26, 48, 0.3, 0.7, 0.4, 0.2);
    return m.oneShot({0.8, 0.35, 0.015, 200}, 1.0, 0.85, 2.4);
}

Audio stingTimeUp() {
    // The thirteen strokes alternate between two neighbouring semitones and weaken from 0.9 to
    // 0.42. The last falls at 0.72 s, just before the first chord at 0.8 s.
    Mixer m(kRate, 202);
    // An alarm-clock bell hammered fast, then the band sinks on a falling chord.
    for (int k = 0; k < 13; ++k)
        note(m, Voice::Bell, 0.06 * k, k % 2 ? 93 : 94, 0.05, 0.9 - 0.04 * k, 0.25, 0.2);
    // Every voice moves down from one chord to the next, and all are played an octave below the
    // numbers here. The last chord is held about four times as long and is the only one with a
    // bend.
    const std::array<std::array<double, 3>, 3> chords{{{67, 71, 74}, {66, 70, 73}, {65, 68, 71}}};
    const std::array<double, 3> at{0.8, 1.08, 1.36}, gate{0.22, 0.22, 0.9};
    for (std::size_t c = 0; c < chords.size(); ++c)
        for (double midi : chords[c])
            note(m, Voice::Brass, at[c], midi - 12, gate[c], 0.85, 0.3, 0.25, c == 2 ? -1.5 : 0.0);
    note(m, Voice::Timpani, 1.36, 41, 0.5, 0.8, 0.5, 0.2);
    return m.oneShot({0.78, 0.4, 0.01, 220}, 1.0, 0.85, 2.8);
}

Audio buzzWrong() {
    Mixer m(kRate, 203);
    // The first buzz ends at 0.16 s and the second starts at 0.19 s, so a 30 ms gap separates the
    // two. The second is lower, longer and sinks by a semitone.
    m.sound(buzz(233, 0.16, 0, 31, 2500), 0, 1.0, 0.1);
    m.sound(buzz(165, 0.38, -1.0, 27, 2200), 0.19, 1.0, 0.1);
    return m.oneShot({0.7, 0.5, 0.01, 250}, 0.6, 0.8, 0.8);
}

Audio revealShimmer() {
    Mixer m(kRate, 204);
    // A pentatonic run over two octaves, so notes that ring into each other do not clash. With 45
    // ms between them the last starts at 0.45 s, and the Glock grows from 0.6 to 0.9 on the way
    // up.
    const std::array<double, 11> steps{72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        double at = 0.045 * static_cast<double>(i);
        note(m, Voice::Glock, at, steps[i], 0.1, 0.6 + 0.03 * static_cast<double>(i), 0.25, 0.4);
        note(m, Voice::Vibes, at, steps[i] - 12, 0.3, 0.5, 0.15, 0.4);
    }
    for (double midi : {72.0, 76.0, 79.0, 83.0}) note(m, Voice::Pad, 0.0, midi, 0.9, 0.7, 0.12, 0.4);
    m.sound(sparkle(m.rng(), 1.4, 40), 0.1, 0.15, 0.3);
    return m.oneShot({0.86, 0.3, 0.02, 300}, 1.0, 0.8, 2.2);
}

Audio sweep() {
    Mixer m(kRate, 205);
    // Two layers of noise move upwards together. The main one peaks at 0.42 s; the quieter,
    // brighter one peaks slightly later, at about 0.455 s, so the sound opens up towards its end.
    m.sound(noiseSweep(m.rng(), 300, 6000, 0.7, 0.6, 1.5), 0, 1.0, 0.15);
    m.sound(noiseSweep(m.rng(), 1500, 9000, 0.7, 0.65, 0.8), 0, 0.35, 0.1);
    return m.oneShot({0.6, 0.5, 0.005, 400}, 0.6, 0.75, 0.9);
}

Audio buzzer() {
    Mixer m(kRate, 206);
    // The two buzzes lie about a fifth apart and share a 60 Hz tremolo that starts at the same
    // moment, so they pulse as one.
    m.sound(buzz(123, 0.6, 0, 60, 4000), 0, 1.0, 0.05);
    m.sound(buzz(185, 0.6, 0, 60, 3000), 0, 0.5, 0.05);
    return m.oneShot({0.6, 0.5, 0.005, 300}, 0.5, 0.85, 0.8);
}

Audio chooseWord() {
    Mixer m(kRate, 207);
    // The pitch shoots up from 380 towards 950 Hz and has reached about 740 Hz after 12 ms, which
    // makes the pop. The second chirp is a steady tone of a few milliseconds that sharpens the
    // start.
    m.sound(chirp(380, 950, 0.012, 0.03, 0.15), 0, 1.0, 0.1);
    m.sound(chirp(1900, 1900, 1, 0.006, 0.03), 0, 0.15, 0.0);
    return m.oneShot({0.5, 0.5, 0.005, 300}, 0.5, 0.6, 0.18);
}

Audio dropWord() {
    Mixer m(kRate, 208);
    // The counterpart of chooseWord: the pitch falls from 520 towards 160 Hz, over a steady 110 Hz
    // tone that gives the landing some weight.
    m.sound(chirp(520, 160, 0.02, 0.035, 0.18), 0, 1.0, 0.05);
    m.sound(chirp(110, 110, 1, 0.04, 0.2), 0, 0.6, 0.0);
    return m.oneShot({0.5, 0.5, 0.005, 300}, 0.5, 0.55, 0.22);
}

Audio chooseBox() {
    Mixer m(kRate, 209);
    // Two tones a fifth apart. The second starts at 55 ms, before the first has ended at 70 ms, so
    // they join without a gap.
    m.sound(chirp(784, 784, 1, 0.03, 0.07), 0, 0.8, 0.1);
    m.sound(chirp(1175, 1175, 1, 0.05, 0.14), 0.055, 0.8, 0.15);
    note(m, Voice::Marimba, 0.055, 90, 0.1, 0.7, 0.3, 0.15);
    return m.oneShot({0.6, 0.4, 0.005, 300}, 0.6, 0.65, 0.35);
}

Audio pyramidLayer(int level) {
    // The level indexes the tables below, so it is checked before anything else.
    if (level < 1 || level > 5) throw std::invalid_argument("pyramid layer out of range");
    Mixer m(kRate, 210 + static_cast<std::uint32_t>(level));
    static constexpr std::array<double, 5> roots{72, 74, 76, 77, 79};
    static constexpr std::array<double, 6> tones{0, 4, 7, 12, 16, 19};
    double root = roots[static_cast<std::size_t>(level - 1)];
    double gap = 0.075;
    // Each level climbs one note further: level 1 plays two notes and hits at 0.15 s, level 5
    // plays six and hits at 0.45 s. Level 5 uses all of tones, so a sixth level would need longer
    // tables as well as a wider check.
    std::size_t count = static_cast<std::size_t>(level) + 1;
    for (std::size_t i = 0; i < count; ++i) {
        double at = gap * static_cast<double>(i);
        note(m, Voice::Glock, at, root + tones[i], 0.2, 0.75, 0.3, 0.35);
        note(m, Voice::Pluck, at, root + tones[i] - 12, 0.3, 0.8, 0.3, 0.2);
    }
    double hit = gap * static_cast<double>(count);
    double hold = 0.4 + 0.25 * level;
    // The instruments add up: each condition keeps what lower levels have and puts more on top, so
    // a higher level always sounds fuller.
    if (level >= 2)
        for (double iv : {0.0, 7.0, 12.0}) note(m, Voice::Strings, hit, root + iv - 12, hold, 0.7, 0.15, 0.35);
    if (level >= 3)
        for (double iv : {0.0, 4.0, 7.0, 12.0}) note(m, Voice::Brass, hit, root + iv - 12, hold, 0.85, 0.22, 0.3);
    if (level >= 4) {
        note(m, Voice::Timpani, hit, root - 36, 0.3, 0.9, 0.5, 0.2);
        note(m, Voice::Crash, hit, 60, 0.3, 0.8, 0.25, 0.3);
    }
    if (level >= 5) {
        note(m, Voice::Kick, hit, 36, 0.2, 1.0, 0.5, 0.0);
        // The offset grows with the interval, from 0.1 s for the lowest note to 0.15 s for the
        // highest, which spreads the chord into a quick upward run after the hit.
        for (double iv : {24.0, 28.0, 31.0, 36.0}) note(m, Voice::Glock, hit + 0.05 * iv / 12, root + iv, 0.2, 0.6, 0.2, 0.4);
        m.sound(sparkle(m.rng(), 1.2, 35), hit, 0.12, 0.3);
    }
    note(m, Voice::Glock, hit, root + 24, 0.2, 0.8, 0.3, 0.4);
    // The last two arguments rise with the level, from 0.625 and 1.55 at level 1 to 0.925 and 2.95
    // at level 5.
    return m.oneShot({0.84, 0.3, 0.015, 250}, 1.0, 0.55 + 0.075 * level, 1.2 + 0.35 * level);
}

Audio starBox() {
    Mixer m(kRate, 216);
    static constexpr std::array<double, 5> pentatonic{0, 2, 4, 7, 9};
    Rng& rng = m.rng();
    double at = 0;
    for (int k = 0; k < 16; ++k) {
        // Picks one of two octaves. With the pentatonic steps, a random sequence still sounds in
        // tune.
        double octave = 12.0 * (rng.next() % 2);
        double midi = 84 + octave + pentatonic[rng.next() % pentatonic.size()];
        note(m, k % 3 ? Voice::Glock : Voice::Triangle, at, midi, 0.1, rng.range(0.4, 0.8), 0.22, 0.45);
        // The gaps shrink from 90 ms to about 20 ms, so the run speeds up. After the loop, at is
        // about 0.75 s, and the closing Bell chord, the Pad and the sparkle take their timing from
        // it.
        at += 0.09 * std::exp(-k / 10.0);
    }
    for (double midi : {84.0, 88.0, 91.0, 96.0}) note(m, Voice::Bell, at, midi, 1.0, 0.6, 0.12, 0.4);
    for (double midi : {72.0, 76.0, 79.0}) note(m, Voice::Pad, 0.0, midi, at + 0.4, 0.6, 0.1, 0.4);
    m.sound(sparkle(rng, at + 0.8, 45), 0, 0.2, 0.4);
    return m.oneShot({0.86, 0.25, 0.02, 300}, 1.0, 0.75, 2.4);
}

Audio selectPack() {
    Mixer m(kRate, 217);
    // A tick of a few milliseconds marks the click itself; the rising swish follows 5 ms later.
    m.sound(chirp(2400, 2400, 1, 0.002, 0.01), 0, 0.5, 0.0);
    m.sound(noiseSweep(m.rng(), 900, 4500, 0.16, 0.4, 1.2), 0.005, 0.7, 0.1);
    return m.oneShot({0.5, 0.5, 0.005, 400}, 0.5, 0.5, 0.3);
}

Audio money() {
    Mixer m(kRate, 218);
    Rng& rng = m.rng();
    // The register's drawer: a rattle, a bell, then the coins pouring out.
    Samples rattle(samplesFor(0.12));
    OnePole lp;
    lp.set(2500, kRate);
    for (std::size_t i = 0; i < rattle.size(); ++i) {
        double t = timeOf(i);
        // Raising the wave to the eighth power leaves narrow peaks with near silence between them,
        // which turns steady noise into 45 separate knocks a second.
        double bursts = std::pow(0.5 + 0.5 * sine(45.0 * t), 8.0);
        rattle[i] = static_cast<float>(lp.lowpass(rng.noise()) * bursts * std::exp(-t / 0.06));
    }
    m.sound(rattle, 0, 0.5, 0.1);
    note(m, Voice::Bell, 0.1, 100, 0.6, 0.8, 0.25, 0.25);
    note(m, Voice::Bell, 0.1, 105, 0.6, 0.6, 0.2, 0.25);
    // Starts empty and is enlarged by coin. Offsets in it count from the start of the effect,
    // which is why it is mixed in at 0 although the first coin falls at 0.18 s.
    Samples coins;
    double t = 0.18;
    for (int k = 0; k < 28; ++k) {
        // The first twenty coins keep their full random strength; from k = 20 the factor drops
        // from 1 to 1/8 at the last one.
        coin(coins, samplesFor(t), rng, rng.range(0.3, 0.9) * (k < 20 ? 1.0 : (28 - k) / 8.0));
        // The gaps are 20 to 70 ms at first. Beyond the nineteenth coin each gets 15 ms longer
        // than the last, up to 135 ms extra, so the stream runs dry instead of stopping.
        t += 0.02 + 0.05 * rng.uniform() + 0.015 * std::max(0, k - 18);
    }
    m.sound(coins, 0, 0.6, 0.2);
    return m.oneShot({0.7, 0.3, 0.01, 400}, 0.8, 0.8, 1.9);
}

Audio crowdCheer(int variant) {
    // Each row has its own seed, so equal settings would still give a different crowd.
    static constexpr std::array<CrowdShape, 5> shapes{{
        {2.6, 26, 12, 1, 0.5, 301},
        {3.0, 32, 20, 0, 0.4, 302},
        {2.4, 22, 6, 2, 0.6, 303},
        {3.4, 36, 25, 1, 0.5, 304},
        {5.2, 48, 40, 3, 0.5, 305},
    }};
    if (variant < 1 || variant > 5) throw std::invalid_argument("crowd cheer out of range");
    return cheer(shapes[static_cast<std::size_t>(variant - 1)]);
}

Audio crowdAww(int variant) {
    // Variants count from 1 and index lengths below, so a new one needs an entry there and a wider
    // check.
    if (variant < 1 || variant > 3) throw std::invalid_argument("crowd aww out of range");
    static constexpr std::array<double, 3> lengths{2.2, 2.5, 2.0};
    double seconds = lengths[static_cast<std::size_t>(variant - 1)];
    Mixer m(kCrowdRate, 310 + static_cast<std::uint32_t>(variant));
    Rng& rng = m.rng();
    // Gives 26, 32 and 38 voices for the three variants.
    int voices = 20 + 6 * variant;
    for (int v = 0; v < voices; ++v) {
        bool high = rng.uniform() < 0.4;
        double f0 = high ? rng.range(210, 320) : rng.range(100, 170);
        double len = seconds * rng.range(0.7, 0.95);
        // "Aww": an open ah closing towards oo while the pitch sinks.
        Samples voice = crowdVoice(rng, f0, len, {750, 1150, 2500}, {420, 900, 2400}, 1.05, 1.15, 0.72);
        double at = rng.range(0.0, 0.25);
        // The loudness is evened out over the number of voices as in cheer, so the larger variants
        // are denser rather than louder.
        m.sound(voice, at, rng.range(0.5, 1.0) / std::sqrt(voices), 0.3);
    }
    m.sound(murmur(rng, seconds, 0.15, seconds * 0.5), 0, 0.15, 0.2);
    return m.oneShot({0.8, 0.45, 0.015, 250}, 0.8, 0.75, seconds + 0.3);
}

}  // namespace contentgen::synth
