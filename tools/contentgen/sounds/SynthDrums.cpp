/*
 * Synthesises one drum hit sample by sample straight into the note's canvas. renderDrum maps a
 * voice to a recipe function and its constants; each recipe loops over the canvas from sample 0,
 * multiplies oscillators and noise by decaying envelopes and mixes the result in with add.
 * Filters, phases and envelopes are local to a hit, so the shared Rng is the one state that
 * outlives it: how many values a hit draws decides the noise the next user of that Rng gets.
 */
#include "contentgen/sounds/SynthDrums.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace contentgen::synth::voices {
namespace {

// The pitch drops from 150 Hz towards 45 Hz, passing about 84 Hz after 30 ms. That fast fall gives
// the thump, while the body's loudness fades more slowly, with a time constant of 0.22 s.
void kick(const Tone& n, int rate, Rng& rng, Canvas& c) {
    OnePole click;
    click.set(4000, rate);
    Control pitch, env;
    double phase = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        advance(phase, pitch(i, rate, [](double u) { return 45.0 + 105.0 * std::exp(-u / 0.03); }) / rate);
        double body = sine(phase) * env(i, rate, [](double u) { return std::exp(-u / 0.22); }) * ramp(t, 0.001);
        // By 30 ms the tick has decayed to e^-10, so it is dropped there without an audible step,
        // and no more random values are drawn.
        double tick = t < 0.03 ? click.lowpass(rng.noise()) * std::exp(-t / 0.003) * 0.5 : 0.0;
        c.add(i, (body + tick) * n.vel);
    }
}

// A short tone settling from 215 to 180 Hz supplies the drum head and longer noise the wires. The
// noise runs through two one-pole high-passes in series, because one alone is too gentle a slope
// to keep the low rumble out.
void snare(const Tone& n, int rate, Rng& rng, Canvas& c) {
    OnePole hp1, hp2;
    hp1.set(1500, rate);
    hp2.set(1500, rate);
    Control pitch, toneEnv, noiseEnv;
    double phase = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        advance(phase, pitch(i, rate, [](double u) { return 180.0 + 35.0 * std::exp(-u / 0.01); }) / rate);
        double tone = sine(phase) * toneEnv(i, rate, [](double u) { return std::exp(-u / 0.05) * 0.55; });
        double rattle = hp2.highpass(hp1.highpass(rng.noise())) * noiseEnv(i, rate, [](double u) { return std::exp(-u / 0.14) * 0.9; });
        c.add(i, (tone + rattle) * ramp(t, 0.0008) * n.vel);
    }
}

// A noise source and a couple of pitched pings, each with its own decay.
struct Ping {
    double hz, amp, tau;
};

// Each ping makes its own pass over the canvas and the noise makes a last one; that works because
// add accumulates rather than overwrites.
void pinged(const Tone& n, int rate, Rng& rng, Canvas& c, std::initializer_list<Ping> pings, double bandHz, double bandQ,
            double noiseAmp, double noiseTau) {
    Svf band;
    band.set(bandHz, bandQ, rate);
    for (const auto& p : pings) {
        Phasor osc(p.hz, rate);
        // Multiplying by k once per sample gives an exponential decay without calling exp in the
        // loop. With tau 0.008 at 44100 Hz, e falls to 1/e after about 353 samples.
        double e = p.amp * n.vel, k = std::exp(-1.0 / (p.tau * rate));
        for (std::size_t i = 0; i < c.size(); ++i) {
            c.add(i, osc.next() * e * ramp(c.time(i), 0.0005));
            e *= k;
        }
    }
    double e = noiseAmp * n.vel, k = std::exp(-1.0 / (noiseTau * rate));
    for (std::size_t i = 0; i < c.size(); ++i) {
        c.add(i, band.process(rng.noise()).band * e);
        e *= k;
    }
}

// Three bursts 11 ms apart imitate several hands, then a longer tail starts at 30 ms. A burst is
// down to about 4% when the next begins, so they stay distinct.
void clap(const Tone& n, int rate, Rng& rng, Canvas& c) {
    Svf band;
    band.set(1200, 1.2, rate);
    Control env;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double e = 0;
        for (double at : {0.0, 0.011, 0.022})
            if (t >= at) e += std::exp(-(t - at) / 0.0035);
        // Only the slow tail goes through Control. The bursts are computed per sample, since
        // interpolating over 16 samples would blunt their sharp starts.
        e += env(i, rate, [](double u) { return u >= 0.03 ? 0.8 * std::exp(-(u - 0.03) / 0.11) : 0.0; });
        c.add(i, band.process(rng.noise()).band * e * n.vel * 1.5);
    }
}

// Noise above a cutoff; the cutoff stays under Nyquist so low sample rates keep some sizzle.
class Sizzle {
public:
    // At 16000 Hz a requested 7000 Hz becomes 6080 Hz; at 22050 Hz the limit is 8379 Hz and 7000
    // passes unchanged.
    Sizzle(double cutoffHz, int rate) { filter_.set(std::min(cutoffHz, 0.38 * rate), 0.7, rate); }
    double next(Rng& rng) { return filter_.process(rng.noise()).high; }

private:
    Svf filter_;
};

// Closed and open hats share this code and differ only in tau, the time in seconds to fall to 1/e.
void hat(const Tone& n, int rate, Rng& rng, Canvas& c, double tau) {
    Sizzle sizzle(7000, rate);
    double e = n.vel, k = std::exp(-1.0 / (tau * rate));
    for (std::size_t i = 0; i < c.size(); ++i) {
        c.add(i, sizzle.next(rng) * e * ramp(c.time(i), 0.0005));
        e *= k;
    }
}

void metal(const Tone& n, int rate, Rng& rng, Canvas& c, double noiseCut, double tau, double ringHz, double ringAmp) {
    Sizzle sizzle(noiseCut, rate);
    // Many close inharmonic partials, so the ring shimmers rather than whistles.
    static constexpr std::array<double, 8> ratios{1, 1.137, 1.342, 1.593, 1.793, 2.015, 2.215, 2.63};
    std::vector<Phasor> rings;
    // Partials near or above Nyquist would fold back as wrong pitches, so they are left out. At
    // 22050 Hz the limit is 9922 Hz: a ring of 4300 Hz loses its top partial at 11309 Hz and keeps
    // the other seven. The r * 2.0 start phases keep the partials from all starting in step.
    for (double r : ratios)
        if (ringHz * r < 0.45 * rate) rings.emplace_back(ringHz * r, rate, r * 2.0);
    double e = n.vel, k = std::exp(-1.0 / (tau * rate));
    for (std::size_t i = 0; i < c.size(); ++i) {
        double ring = 0;
        for (auto& r : rings) ring += r.next();
        double v = sizzle.next(rng) * 0.5 + ring * ringAmp;
        c.add(i, v * e * ramp(c.time(i), 0.001));
        e *= k;
    }
}

void filteredNoise(const Tone& n, int rate, Rng& rng, Canvas& c, double hz, double q, double attack, double tau,
                   double gain) {
    Svf band;
    band.set(hz, q, rate);
    double k = std::exp(-1.0 / (tau * rate)), e = 1.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double env = t < attack ? t / attack : e;
        // The decay is held at 1 until the attack is over, so the linear rise meets the
        // exponential fall without a jump.
        if (t >= attack) e *= k;
        c.add(i, band.process(rng.noise()).band * env * n.vel * gain);
    }
}

// The pitch starts at f * (1 + bendAmount) and settles on f. A tom at midi 45 with bend 0.5 starts
// at 165 Hz and falls to 110 Hz.
void drum(const Tone& n, int rate, Rng& rng, Canvas& c, double bendAmount, double bendTau, double tau, double slap) {
    double f = midiToHz(n.midi), phase = 0;
    Svf band;
    band.set(2000, 1.5, rate);
    Control pitch, env;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        advance(phase, pitch(i, rate, [&](double u) { return f * (1.0 + bendAmount * std::exp(-u / bendTau)); }) / rate);
        double v = sine(phase) * env(i, rate, [&](double u) { return std::exp(-u / tau); }) * ramp(t, 0.001);
        // The slap has decayed to about e^-8 by 50 ms, so the noise and its filter can stop there.
        if (t < 0.05) v += band.process(rng.noise()).band * std::exp(-t / 0.006) * slap;
        c.add(i, v * n.vel);
    }
}

}  // namespace

// A new drum voice needs a case here; without one it falls to the default, which leaves both the
// canvas and rng untouched.
void renderDrum(Voice voice, const Tone& n, int rate, Rng& rng, Canvas& c) {
    switch (voice) {
        case Voice::Kick: return kick(n, rate, rng, c);
        case Voice::Snare: return snare(n, rate, rng, c);
        case Voice::Rim: return pinged(n, rate, rng, c, {{1650, 0.6, 0.008}, {420, 0.4, 0.02}}, 3500, 2.0, 1.0, 0.01);
        case Voice::Clap: return clap(n, rate, rng, c);
        case Voice::HatClosed: return hat(n, rate, rng, c, 0.03);
        case Voice::HatOpen: return hat(n, rate, rng, c, 0.25);
        case Voice::Ride: return metal(n, rate, rng, c, 5000, 0.6, 3100, 0.025);
        case Voice::Crash: return metal(n, rate, rng, c, 3000, 1.1, 4300, 0.012);
        case Voice::Shaker: return filteredNoise(n, rate, rng, c, 6000, 1.0, 0.008, 0.04, 1.2);
        case Voice::Brush: return filteredNoise(n, rate, rng, c, 2500, 0.5, 0.025, 0.09, 0.8);
        case Voice::Tom: return drum(n, rate, rng, c, 0.5, 0.04, 0.25, 0.2);
        case Voice::Conga: return drum(n, rate, rng, c, 0.25, 0.01, 0.16, 0.4);
        case Voice::WoodBlock: {
            double f = midiToHz(n.midi);
            return pinged(n, rate, rng, c, {{f, 0.7, 0.035}, {2.6 * f, 0.28, 0.015}}, 2000, 2.0, 0.7, 0.002);
        }
        case Voice::Snap: return filteredNoise(n, rate, rng, c, 2200, 2.5, 0.0005, 0.012, 3.0);
        default: return;
    }
}

}  // namespace contentgen::synth::voices
