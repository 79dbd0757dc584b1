/*
 * Renders one note of a chosen instrument into a sample buffer. renderVoice() builds a Canvas
 * sized by lengthOf() and scaled by levelOf(), then passes it to the function for that voice;
 * drums go to renderDrum. The tonal voices use filtered oscillators, sums of decaying partials,
 * frequency modulation or a simulated string, shaped by the note's gate and velocity. Phases
 * passed to sine, sawWave and pulseWave count cycles, not radians. Voices that take their pitch
 * from bent() follow a note's bend; the other tonal voices ignore it. Those using noise or random
 * phases advance the shared generator, which affects whatever is rendered next.
 */
#include "contentgen/sounds/SynthVoices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "contentgen/sounds/SynthCanvas.h"
#include "contentgen/sounds/SynthDrums.h"

namespace contentgen::synth {
namespace {

using voices::advance;
using voices::Canvas;
using voices::ramp;
using voices::renderDrum;

// Full level while the note is held, then an exponential fall. With tau 0.07 the level is down to
// about 37% after 70 ms past the gate.
double decayAfter(double t, double gate, double tau) { return t < gate ? 1.0 : std::exp(-(t - gate) / tau); }

// Vibrato in semitones that fades in after a delay, as players do.
double vibrato(double t, double hz, double depth, double delay) {
    // The sine runs from the note's start, not from the delay, but the depth is zero when the
    // delay ends, so the pitch does not jump there.
    if (t < delay) return 0.0;
    return depth * std::min(1.0, (t - delay) / 0.3) * sine(hz * t);
}

// Glides in a straight line and arrives when the gate ends, then holds. With a bend of -2 and a
// gate of 1 second, the pitch is one semitone down at 0.5. The floor avoids dividing by a zero
// gate.
double bent(const Tone& n, double t) { return n.midi + n.bend * std::min(1.0, t / std::max(n.gate, 1e-3)); }

// How long a partial decaying with time constant tau stays above -60 dB.
std::size_t audible(const Canvas& c, double tau, int rate) {
    // exp(-6.9) is about 0.001, which is -60 dB. A tau of 0.5 s is thus followed for 3.45 s, or
    // until the canvas ends if that comes first.
    return std::min(c.size(), static_cast<std::size_t>(6.9 * tau * rate));
}

// Sums exponentially decaying partials at fixed ratios of the fundamental.
struct Partial {
    // `ratio` multiplies the note's frequency, `amp` is a linear level and `tau` is the time in
    // seconds to fall to 1/e.
    double ratio, amp, tau;
};

// Nothing here looks at the gate: a struck voice rings for as long as its partials last, however
// short the note is written.
void struck(const Tone& n, int rate, Canvas& c, const Partial* partials, std::size_t count, double tauScale,
            double attack) {
    double f = midiToHz(n.midi);
    for (std::size_t p = 0; p < count; ++p) {
        double hz = f * partials[p].ratio;
        // Partials close to or above half the sample rate would alias, so they are left out.
        if (hz > 0.45 * rate) continue;
        Phasor osc(hz, rate);
        double tau = partials[p].tau * tauScale;
        // Per-sample factor equal to exp(-t / tau) over time; multiplying by it spares an exp call
        // for every sample.
        double k = std::exp(-1.0 / (tau * rate));
        double env = partials[p].amp * n.vel;
        for (std::size_t i = 0; i < audible(c, tau, rate); ++i) {
            c.add(i, osc.next() * env * ramp(c.time(i), attack));
            env *= k;
        }
    }
}


// Velocity works twice: it sets the output level and how far the filter opens at the start, so
// harder notes are brighter as well as louder.
void bass(const Tone& n, int rate, Rng&, Canvas& c) {
    Adsr adsr{0.004, 0.35, 0.55, 0.06};
    Control env, freq;
    Svf lp;
    double phase = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double f = freq(i, rate, [&](double u) { return midiToHz(bent(n, u)); }), dt = f / rate;
        // The cutoff is refreshed every 16 samples, including sample 0, so the filter is set
        // before its first use. For a 55 Hz note at velocity 0.8 it starts at 55 * 6.3 + 80 = 426
        // Hz and sinks towards 162 Hz.
        if ((i & 15) == 0) lp.set(f * (1.5 + 6.0 * std::exp(-t / 0.08) * n.vel) + 80, 0.9, rate);
        double v = 0.55 * sine(phase) + 0.45 * sawWave(phase, dt);
        advance(phase, dt);
        c.add(i, lp.process(v).low * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel);
    }
}

void upright(const Tone& n, int rate, Rng& rng, Canvas& c) {
    OnePole body, thumpFilter;
    body.set(1400, rate);
    thumpFilter.set(400, rate);
    Control env, freq;
    double phase = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        // The pitch starts a quarter of a semitone sharp and settles within a few hundredths of a
        // second, like a string pulled hard.
        advance(phase, freq(i, rate, [&](double u) { return midiToHz(n.midi + 0.25 * std::exp(-u / 0.02)); }) / rate);
        double tone = sine(phase) + 0.35 * sine(2 * phase) + 0.12 * sine(3 * phase);
        double amp = env(i, rate, [&](double u) { return std::exp(-u / 0.9) * decayAfter(u, n.gate, 0.05); });
        // By 0.15 s the thump has fallen below a thousandth of its start, so stopping there is not
        // heard and saves the noise draws. It is added outside the attack ramp and keeps its sharp
        // edge.
        double thump = t < 0.15 ? thumpFilter.lowpass(rng.noise()) * std::exp(-t / 0.02) * 0.8 : 0.0;
        c.add(i, body.lowpass(tone * amp * ramp(t, 0.004) + thump) * n.vel);
    }
}

void synthBass(const Tone& n, int rate, Rng&, Canvas& c) {
    Adsr adsr{0.003, 0.25, 0.6, 0.04};
    Control env, freq;
    Svf lp;
    // The sub-oscillator an octave down needs a phase of its own: half of a phase that wraps each
    // cycle would jump at every wrap.
    double phase = 0, sub = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double f = freq(i, rate, [&](double u) { return midiToHz(bent(n, u)); }), dt = f / rate;
        if ((i & 15) == 0) lp.set(f * (2.0 + 8.0 * std::exp(-t / 0.12) * n.vel), 1.2, rate);
        double v = 0.6 * sawWave(phase, dt) + 0.5 * pulseWave(sub, dt / 2, 0.5);
        advance(phase, dt);
        advance(sub, dt / 2);
        c.add(i, lp.process(v).low * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel);
    }
}

// Karplus-Strong string: a noise burst circulating in a tuned, damped delay line.
void plucked(const Tone& n, int rate, Rng& rng, Canvas& c, double t60, double brightness, double bodyHz,
             double attack) {
    double f = midiToHz(n.midi);
    double period = rate / f;
    // One trip round the loop must last exactly one period. The averaging below delays by half a
    // sample, the line by whole samples, and an all-pass filter supplies the fraction. At 44100
    // Hz, A4 has a period of 100.23 samples: 0.5 + 99 + 0.73.
    auto len = static_cast<std::size_t>(std::max(2.0, std::floor(period - 0.5)));
    double frac = period - 0.5 - static_cast<double>(len);
    // A tiny fraction would put the all-pass coefficient near 1, where the filter itself rings.
    // Borrowing a sample from the line turns 0.05 into 1.05 and the coefficient into about -0.02.
    if (frac < 0.1 && len > 2) {
        --len;
        frac += 1.0;
    }
    double coef = (1.0 - frac) / (1.0 + frac);
    // Gain per trip that brings the string down 60 dB in t60 seconds. At 440 Hz and 2.5 s that is
    // 1100 trips at about 0.9937 each.
    double held = std::pow(10.0, -3.0 / (f * t60));
    // The same sum for a string stopped at the end of the gate, which dies in 0.08 s.
    double damped = std::pow(10.0, -3.0 / (f * 0.08));
    std::vector<double> line(len);
    OnePole excite, body;
    excite.set(brightness * (0.4 + 0.6 * n.vel), rate);
    body.set(bodyHz, rate);
    double mean = 0;
    for (auto& v : line) {
        // The burst is filtered before it enters the loop, with a lower cutoff for soft notes:
        // velocity 0.5 uses 70% of `brightness`.
        v = excite.lowpass(rng.noise());
        mean += v;
    }
    mean /= static_cast<double>(len);
    // Neither averaging nor the all-pass weakens a constant offset, so any mean left in the burst
    // would circulate as a slowly fading shift of the whole signal.
    for (auto& v : line) v -= mean;
    double prev = 0, apIn = 0, apOut = 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double x = line[pos];
        double avg = 0.5 * (x + prev);
        prev = x;
        double ap = coef * avg + apIn - coef * apOut;
        apIn = avg;
        apOut = ap;
        // Only the loop gain changes at the gate, so the note is damped without a step in its
        // output.
        line[pos] = ap * (t < n.gate ? held : damped);
        if (++pos == len) pos = 0;
        c.add(i, body.lowpass(x) * ramp(t, attack) * n.vel * 1.6);
    }
}

void piano(const Tone& n, int rate, Rng& rng, Canvas& c, double detuneCents, double brightness) {
    double f = midiToHz(n.midi);
    // Higher strings die sooner: 262 Hz gives 2.5 s, two octaves up gives 1.25 s, and the limits
    // are 0.5 and 5.
    double tau1 = std::clamp(2.5 * std::sqrt(262.0 / f), 0.5, 5.0);
    std::vector<double> damper(c.size());
    // Worked out once, because up to 16 oscillators (two strings of eight partials) share it.
    for (std::size_t i = 0; i < c.size(); ++i) damper[i] = ramp(c.time(i), 0.002) * decayAfter(c.time(i), n.gate, 0.07);
    for (double cents : {-detuneCents, detuneCents}) {
        for (int k = 1; k <= 8; ++k) {
            // Stiff strings have stretched overtones. The square root makes the eighth partial
            // about 1.3% sharp, while the first hardly moves. The two strings lie `detuneCents`
            // either side of the pitch, which makes them beat.
            double hz = k * f * std::sqrt(1.0 + 0.0004 * k * k) * std::exp2(cents / 1200.0);
            // Frequencies rise with k, so the first one too high ends the search.
            if (hz > 0.45 * rate) break;
            Phasor osc(hz, rate, rng.range(0, kTwoPi));
            // Velocity flattens the slope of the overtones. With brightness 1.7 they fall as
            // k^-1.06 at velocity 0.8 and as k^-0.9 at full velocity.
            double amp = 0.5 * std::pow(k, -(brightness - 0.8 * n.vel)) * n.vel;
            double tau = tau1 / (1.0 + 0.5 * (k - 1));
            // Each partial decays in two stages: 55% of it fades five times faster than the rest,
            // giving a quick initial drop and a long tail.
            double fast = std::exp(-1.0 / (0.2 * tau * rate)), slow = std::exp(-1.0 / (tau * rate));
            double e1 = 0.55 * amp, e2 = 0.45 * amp;
            for (std::size_t i = 0; i < audible(c, tau, rate); ++i) {
                c.add(i, osc.next() * (e1 + e2) * damper[i]);
                e1 *= fast;
                e2 *= slow;
            }
        }
    }
    OnePole hammer;
    hammer.set(3000, rate);
    for (std::size_t i = 0; i < c.size() && i < static_cast<std::size_t>(0.03 * rate); ++i)
        c.add(i, hammer.lowpass(rng.noise()) * std::exp(-c.time(i) / 0.004) * 0.3 * n.vel);
}

void ePiano(const Tone& n, int rate, Rng&, Canvas& c) {
    double f = midiToHz(n.midi);
    Control index, env, tine;
    Phasor modulator(f, rate), ring(f * 7.0, rate);
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double depth = index(i, rate, [&](double u) { return (0.3 + 1.6 * n.vel) * std::exp(-u / 0.35) + 0.15; });
        // One sine modulates another at the same frequency, so the overtones are whole multiples
        // of the note. `depth` is in radians and sine() takes cycles, hence the division. At
        // velocity 0.8 the depth falls from 1.73 towards 0.15, and the tone mellows as it rings.
        double v = sine(f * t + depth * modulator.next() / kTwoPi);
        // A faint sine at seven times the pitch, gone within a fraction of a second, gives the
        // strike its metallic edge.
        double bell = tine(i, rate, [&](double u) { return 0.12 * n.vel * std::exp(-u / 0.04); }) * ring.next();
        double amp = env(i, rate, [&](double u) { return std::exp(-u / 1.6) * decayAfter(u, n.gate, 0.12); });
        c.add(i, (v + bell) * amp * ramp(t, 0.002) * n.vel * 0.7);
    }
}

void organ(const Tone& n, int rate, Rng& rng, Canvas& c) {
    // The ratios must stay in ascending order, because the loop below stops at the first one that
    // is too high. The 0.5 sounds an octave under the written note.
    static constexpr std::array<double, 6> ratios{0.5, 1, 2, 3, 4, 6};
    static constexpr std::array<double, 6> amps{0.45, 1, 0.6, 0.35, 0.25, 0.12};
    Adsr adsr{0.006, 0.1, 0.9, 0.04};
    double f = midiToHz(n.midi);
    std::vector<double> shape(c.size());
    Control env;
    for (std::size_t i = 0; i < c.size(); ++i)
        shape[i] = env(i, rate, [&](double u) { return adsr.level(u, n.gate) * (1.0 + 0.12 * sine(6.2 * u)); });
    for (std::size_t p = 0; p < ratios.size(); ++p) {
        if (f * ratios[p] > 0.45 * rate) break;
        Phasor osc(f * ratios[p], rate);
        for (std::size_t i = 0; i < c.size(); ++i) c.add(i, osc.next() * amps[p] * shape[i] * n.vel * 0.35);
    }
    // Four milliseconds of quiet noise form the key click.
    for (std::size_t i = 0; i < c.size() && i < static_cast<std::size_t>(0.004 * rate); ++i)
        c.add(i, rng.noise() * 0.1 * n.vel);
}

void brass(const Tone& n, int rate, Rng&, Canvas& c, bool muted) {
    Adsr adsr = muted ? Adsr{0.02, 0.2, 0.7, 0.08} : Adsr{0.03, 0.25, 0.78, 0.1};
    Control env, freq;
    Svf lp, mute;
    mute.set(1400, 2.0, rate);
    // The second saw starts partway through its cycle and runs 0.3% (about 5 cents) sharp, so the
    // pair does not begin as one doubled wave and drifts slowly in and out of phase.
    double a = 0, b = 0.37;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double f = freq(i, rate, [&](double u) {
            // Each note is scooped from about a third of a semitone below, and vibrato joins only
            // after a quarter of a second, so short notes stay straight.
            return midiToHz(bent(n, u) - 0.35 * std::exp(-u / 0.035) + vibrato(u, 5.3, 0.12, 0.25));
        });
        double dt = f / rate;
        if ((i & 15) == 0) {
            // The filter opens over 40 ms, then eases back to 0.65; both branches give 1 at 0.04,
            // so there is no jump. For an unmuted A4 at velocity 0.8 the cutoff peaks at 440 * 7.5
            // + 200 = 3500 Hz and settles near 2500.
            double open = t < 0.04 ? t / 0.04 : 0.65 + 0.35 * std::exp(-(t - 0.04) / 0.2);
            open *= decayAfter(t, n.gate, adsr.release);
            double brightness = muted ? 1.5 + 2.0 * n.vel : 2.5 + 5.0 * n.vel;
            lp.set(f * (1.0 + brightness * open) + 200, 0.75, rate);
        }
        double v = 0.5 * (sawWave(a, dt) + sawWave(b, dt * 1.003));
        advance(a, dt);
        advance(b, dt * 1.003);
        double out = lp.process(v).low;
        // The mute is a resonance around 1400 Hz that stays put whatever the pitch, mixed over a
        // reduced direct tone.
        if (muted) out = 0.4 * out + 1.2 * mute.process(out).band;
        c.add(i, out * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel);
    }
}

void trombone(const Tone& n, int rate, Rng&, Canvas& c) {
    Adsr adsr{0.05, 0.3, 0.85, 0.2};
    Control env, freq;
    Svf lp;
    double phase = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double f = freq(i, rate, [&](double u) {
            // A slower and deeper scoop than the other brass: half a semitone, with wide vibrato
            // after half a second.
            return midiToHz(bent(n, u) - 0.5 * std::exp(-u / 0.05) + vibrato(u, 5.0, 0.3, 0.5));
        });
        double dt = f / rate;
        if ((i & 15) == 0) {
            // The plunger opens on each note, and wobbles on a long one.
            double wah = (1.0 - std::exp(-t / 0.12)) * (0.8 + 0.2 * sine(3.0 * std::max(0.0, t - 0.5)));
            lp.set(f * (0.8 + 3.5 * wah) + 150, 1.1, rate);
        }
        double v = 0.7 * sawWave(phase, dt) + 0.3 * pulseWave(phase, dt, 0.4);
        advance(phase, dt);
        c.add(i, lp.process(v).low * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel);
    }
}

// Detuned saws through a lowpass: pads and strings.
void ensemble(const Tone& n, int rate, Rng& rng, Canvas& c, const Adsr& adsr, double spreadCents, double cutoffMul,
              double vibDepth) {
    // Random starting phases keep the three saws from lining up at the attack and make repeated
    // notes differ slightly.
    std::array<double, 3> phases{rng.uniform(), rng.uniform(), rng.uniform()};
    const std::array<double, 3> detune{std::exp2(-spreadCents / 1200.0), 1.0, std::exp2(spreadCents / 1200.0)};
    Control env, freq;
    Svf lp;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double f = freq(i, rate, [&](double u) { return midiToHz(bent(n, u) + vibrato(u, 5.5, vibDepth, 0.15)); });
        // The ceiling keeps high notes soft. With a multiplier of 3 it takes over at 1500 Hz, with
        // 4 at 1125 Hz.
        if ((i & 31) == 0) lp.set(std::min(f * cutoffMul + 500, 5000.0), 0.6, rate);
        double v = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            double dt = f * detune[k] / rate;
            v += sawWave(phases[k], dt);
            advance(phases[k], dt);
        }
        c.add(i, lp.process(v / 3.0).low * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel);
    }
}

void lead(const Tone& n, int rate, Rng&, Canvas& c) {
    Adsr adsr{0.008, 0.25, 0.65, 0.1};
    Control env, freq;
    Svf lp;
    double a = 0, b = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double f = freq(i, rate, [&](double u) { return midiToHz(bent(n, u) + vibrato(u, 5.8, 0.15, 0.2)); });
        double dt = f / rate;
        if ((i & 15) == 0) lp.set(f * (2.0 + 4.0 * std::exp(-t / 0.15)) + 600, 0.9, rate);
        // The saw is 0.4% sharp, about 7 cents, so it beats gently against the narrow pulse. It
        // therefore needs its own phase.
        double v = 0.6 * pulseWave(a, dt, 0.3) + 0.4 * sawWave(b, dt * 1.004);
        advance(a, dt);
        advance(b, dt * 1.004);
        c.add(i, lp.process(v).low * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel * 0.8);
    }
}

void whistle(const Tone& n, int rate, Rng& rng, Canvas& c) {
    Adsr adsr{0.03, 0.15, 0.85, 0.06};
    Control env, freq;
    Svf breath;
    double phase = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double f = freq(i, rate, [&](double u) {
            return midiToHz(bent(n, u) - 0.6 * std::exp(-u / 0.04) + vibrato(u, 6.0, 0.25, 0.1));
        });
        // A narrow band of noise follows the pitch, scoop and vibrato included, so the breath
        // sounds as part of the tone.
        if ((i & 31) == 0) breath.set(f, 8.0, rate);
        advance(phase, f / rate);
        double v = sine(phase) + 0.6 * breath.process(rng.noise()).band;
        c.add(i, v * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel * 0.7);
    }
}

void clav(const Tone& n, int rate, Rng&, Canvas& c) {
    Adsr adsr{0.001, 0.12, 0.25, 0.025};
    Svf lp;
    OnePole lowCut;
    lowCut.set(200, rate);
    double phase = 0, f = midiToHz(n.midi), dt = f / rate;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        // The filter snaps from 13.5 times the pitch down to 1.5 times within a few tenths of a
        // second, which makes the pluck.
        if ((i & 15) == 0) lp.set(f * (1.5 + 12.0 * std::exp(-t / 0.06)), 1.8, rate);
        double v = lowCut.highpass(pulseWave(phase, dt, 0.22));
        advance(phase, dt);
        c.add(i, lp.process(v).low * adsr.level(t, n.gate) * n.vel * 0.8);
    }
}

// Root, fifth and octave through one overdrive, so they intermodulate like an amp.
void powerChord(const Tone& n, int rate, Rng& rng, Canvas& c) {
    // Velocity picks the playing style. A note softened with "_" has velocity 0.55 and is muted,
    // while a plain 0.8 stays open even after play() takes off up to 6%.
    bool palmMuted = n.vel < 0.6;
    Adsr adsr = palmMuted ? Adsr{0.002, 0.07, 0.25, 0.03} : Adsr{0.002, 0.4, 0.75, 0.04};
    // Three pairs, each slightly detuned, on the root, the fifth and the octave; 1.4983 is the
    // equal-tempered fifth.
    static constexpr std::array<double, 6> ratios{1.0, 1.003, 1.4983, 1.4940, 2.0, 2.006};
    std::array<double, 6> phases{};
    for (auto& p : phases) p = rng.uniform();
    Svf post;
    post.set(palmMuted ? 1500 : 3200, 0.8, rate);
    OnePole lowCut;
    lowCut.set(90, rate);
    Control env;
    double f = midiToHz(n.midi);
    for (std::size_t i = 0; i < c.size(); ++i) {
        double v = 0;
        for (std::size_t k = 0; k < ratios.size(); ++k) {
            double dt = f * ratios[k] / rate;
            v += sawWave(phases[k], dt);
            advance(phases[k], dt);
        }
        // The six saws are averaged, then driven five times into the curve, so loud peaks flatten
        // near 1. Summing before tanh is what creates the tones between the notes.
        double driven = std::tanh(v / 6.0 * 5.0);
        // Velocity is not applied to the level here; it acts only through the muted or open choice
        // above.
        c.add(i, lowCut.highpass(post.process(driven).low) * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) *
                     0.55);
    }
}

void glock(const Tone& n, int rate, Rng&, Canvas& c) {
    static constexpr std::array<Partial, 4> p{{{1, 1, 1.4}, {2.76, 0.35, 0.4}, {5.40, 0.15, 0.15}, {8.93, 0.06, 0.07}}};
    // Higher bars ring shorter: 800 Hz keeps the table's times and 1600 Hz gets 81% of them.
    // lengthOf() repeats this formula, so change both together.
    double scale = std::clamp(std::pow(800.0 / midiToHz(n.midi), 0.3), 0.5, 1.5);
    struck(n, rate, c, p.data(), p.size(), scale, 0.0005);
}

void vibes(const Tone& n, int rate, Rng&, Canvas& c) {
    static constexpr std::array<double, 3> ratios{1, 4, 10}, amps{1, 0.2, 0.04}, taus{2.0, 0.5, 0.1};
    double f = midiToHz(n.midi);
    std::vector<double> shape(c.size());
    Control env;
    for (std::size_t i = 0; i < c.size(); ++i)
        shape[i] = ramp(c.time(i), 0.001) * env(i, rate, [&](double u) {
                       // Tremolo at 5 Hz swings the level between 1 and 0.65; after the gate the
                       // bar is damped gently.
                       return (1.0 - 0.35 * (0.5 + 0.5 * sine(5.0 * u))) * decayAfter(u, n.gate, 0.25);
                   });
    for (std::size_t p = 0; p < ratios.size(); ++p) {
        if (f * ratios[p] > 0.45 * rate) break;
        Phasor osc(f * ratios[p], rate);
        double e = amps[p] * n.vel * 0.7, k = std::exp(-1.0 / (taus[p] * rate));
        for (std::size_t i = 0; i < audible(c, taus[p], rate); ++i) {
            c.add(i, osc.next() * e * shape[i]);
            e *= k;
        }
    }
}

void marimba(const Tone& n, int rate, Rng& rng, Canvas& c) {
    // Only the fundamental's decay depends on pitch: 0.45 s at 300 Hz, half of that at 1200 Hz.
    // lengthOf() uses the same formula to size the canvas.
    double tau = std::clamp(0.45 * std::sqrt(300.0 / midiToHz(n.midi)), 0.15, 1.2);
    const std::array<Partial, 3> p{{{1, 1, tau}, {3.93, 0.25, 0.07}, {9.0, 0.06, 0.025}}};
    struck(n, rate, c, p.data(), p.size(), 1.0, 0.001);
    OnePole mallet;
    mallet.set(2500, rate);
    for (std::size_t i = 0; i < c.size() && i < static_cast<std::size_t>(0.01 * rate); ++i)
        c.add(i, mallet.lowpass(rng.noise()) * std::exp(-c.time(i) / 0.002) * 0.3 * n.vel);
}

// Partials whose pitch settles from slightly sharp: steel pans and timpani.
void settling(const Tone& n, int rate, Canvas& c, const Partial* partials, std::size_t count, double sharpSemis,
              double settleTau, double gain, double extraGate) {
    // The pitch curve and the envelope do not depend on the partial, so they are computed once and
    // reused for each.
    double f = midiToHz(n.midi);
    std::vector<double> bendRatio(c.size()), shape(c.size());
    Control bendCtl, envCtl;
    for (std::size_t i = 0; i < c.size(); ++i) {
        bendRatio[i] = bendCtl(i, rate, [&](double u) { return std::exp2(sharpSemis * std::exp(-u / settleTau) / 12.0); });
        // `extraGate` lets the note ring past its written end. The 10 seconds timpani() passes
        // exceed its 3.5 second canvas, so a drum note is never damped.
        shape[i] = ramp(c.time(i), 0.002) * envCtl(i, rate, [&](double u) { return decayAfter(u, n.gate + extraGate, 0.15); });
    }
    for (std::size_t p = 0; p < count; ++p) {
        double hz = f * partials[p].ratio;
        if (hz > 0.45 * rate) continue;
        double phase = 0, e = partials[p].amp * n.vel * gain, k = std::exp(-1.0 / (partials[p].tau * rate));
        // Once the pitch has settled a cheap fixed oscillator carries on from the same phase.
        std::size_t settled = std::min(audible(c, partials[p].tau, rate), static_cast<std::size_t>(6 * settleTau * rate));
        std::size_t i = 0;
        for (; i < settled; ++i) {
            advance(phase, hz * bendRatio[i] / rate);
            c.add(i, sine(phase) * e * shape[i]);
            e *= k;
        }
        // The loop above advances the phase before using it, so the oscillator starts one step
        // further on. Without that step the last sample would repeat and could click.
        Phasor osc(hz, rate, kTwoPi * (phase + hz / rate));
        for (; i < audible(c, partials[p].tau, rate); ++i) {
            c.add(i, osc.next() * e * shape[i]);
            e *= k;
        }
    }
}

void steelDrum(const Tone& n, int rate, Rng&, Canvas& c) {
    static constexpr std::array<Partial, 5> p{
        {{1, 1, 0.9}, {2.0, 0.65, 0.55}, {3.0, 0.4, 0.35}, {4.02, 0.18, 0.2}, {5.1, 0.08, 0.12}}};
    // Starts 0.15 semitone sharp and settles in about a tenth of a second. The lower partials sit
    // on or near whole multiples, which keeps the pitch clear.
    settling(n, rate, c, p.data(), p.size(), 0.15, 0.02, 0.6, 0.3);
}

void bell(const Tone& n, int rate, Rng&, Canvas& c) {
    double f = midiToHz(n.midi);
    Control index, env;
    // Modulating at 1.4 times the pitch gives overtones that are not whole multiples of the note,
    // which the ear takes for metal.
    Phasor modulator(f * 1.4, rate);
    // High bells get a gentler index, or their sidebands would fold back past Nyquist.
    double brightness = 3.5 * std::min(1.0, 1500.0 / f);
    for (std::size_t i = 0; i < c.size(); ++i) {
        double t = c.time(i);
        double depth = index(i, rate, [&](double u) { return brightness * std::exp(-u / 0.8); });
        double v = sine(f * t + depth * modulator.next() / kTwoPi);
        double amp = env(i, rate, [&](double u) { return std::exp(-u / 1.2) * decayAfter(u, n.gate, 0.25); });
        c.add(i, v * amp * ramp(t, 0.001) * n.vel * 0.5);
    }
}

void triangle(const Tone& n, int rate, Rng&, Canvas& c) {
    static constexpr std::array<Partial, 5> p{
        {{1, 1, 1.2}, {1.41, 0.6, 1.0}, {2.13, 0.5, 0.8}, {2.87, 0.35, 0.7}, {3.52, 0.25, 0.5}}};
    struck(n, rate, c, p.data(), p.size(), 1.0, 0.001);
}

void timpani(const Tone& n, int rate, Rng& rng, Canvas& c) {
    static constexpr std::array<Partial, 5> p{
        {{1, 1, 1.8}, {1.504, 0.6, 1.0}, {1.742, 0.35, 0.6}, {2.0, 0.3, 0.5}, {2.245, 0.15, 0.3}}};
    // Starts 0.3 semitone sharp and takes close to half a second to settle. The partials are not
    // whole multiples of the first, as on a drum skin.
    settling(n, rate, c, p.data(), p.size(), 0.3, 0.08, 0.5, 10.0);
    OnePole thump;
    thump.set(250, rate);
    for (std::size_t i = 0; i < c.size() && i < static_cast<std::size_t>(0.2 * rate); ++i)
        c.add(i, thump.lowpass(rng.noise()) * std::exp(-c.time(i) / 0.03) * 1.5 * n.vel);
}

// Octave-spaced partials under a fixed bell curve: only the pitch class is heard, so a line that
// keeps rising by semitones comes back to where it started without a jump.
void shepard(const Tone& n, int rate, Canvas& c, const Adsr& adsr, double detuneCents, bool thirds) {
    // Brings the note into 25 to 50 Hz by whole octaves, so the written octave is lost: A4 (440)
    // and A5 (880) both start from 27.5.
    double base = midiToHz(n.midi);
    while (base >= 50.0) base /= 2.0;
    while (base < 25.0) base *= 2.0;
    auto weight = [](double hz) {
        // Distance in octaves from 330 Hz, the centre of the curve. A partial one octave away
        // either side weighs 0.61, two octaves away 0.14.
        double x = std::log2(hz) - std::log2(330.0);
        return std::exp(-0.5 * x * x);
    };
    std::vector<Phasor> oscs;
    std::vector<double> amps;
    double total = 0;
    // With a detune of 0 both passes create the same oscillators; dividing by `total` keeps the
    // level unchanged.
    for (double cents : {-detuneCents, detuneCents}) {
        for (double hz = base * std::exp2(cents / 1200.0); hz < std::min(0.45 * rate, 8000.0); hz *= 2.0) {
            for (double harmonic : {1.0, 3.0}) {
                if (harmonic == 3.0 && !thirds) continue;
                double h = hz * harmonic;
                double w = weight(h) * (harmonic == 1.0 ? 1.0 : 0.35);
                // Partials more than about 2.8 octaves from the centre weigh under 0.02 and are
                // dropped, as are those that would alias.
                if (h > 0.45 * rate || w < 0.02) continue;
                oscs.emplace_back(h, rate);
                amps.push_back(w);
                total += w;
            }
        }
    }
    Control env;
    for (std::size_t i = 0; i < c.size(); ++i) {
        double v = 0;
        for (std::size_t k = 0; k < oscs.size(); ++k) v += oscs[k].next() * amps[k];
        // Dividing by the summed weights evens out the loudness between pitch classes, whose
        // partials fall on different points of the curve.
        c.add(i, v / total * env(i, rate, [&](double u) { return adsr.level(u, n.gate); }) * n.vel * 1.5);
    }
}

// Length in seconds of the canvas, chosen before the voice runs, so it must cover the release or
// ring. Envelope figures such as Bass's repeat those in the renderer: a longer release there needs
// the same change here. Voices that ring regardless of the gate get a fixed or pitch-dependent
// length.
double lengthOf(Voice v, const Tone& n) {
    switch (v) {
        case Voice::Bass: return Adsr{0.004, 0.35, 0.55, 0.06}.length(n.gate);
        case Voice::Upright: return n.gate + 0.5;
        case Voice::SynthBass: return Adsr{0.003, 0.25, 0.6, 0.04}.length(n.gate);
        case Voice::Pluck:
        case Voice::Uke:
        case Voice::Pizz: return n.gate + 0.3;
        case Voice::Piano:
        case Voice::HonkyPiano: return std::min(n.gate + 0.4, 5.0);
        case Voice::EPiano: return std::min(n.gate + 1.0, 4.0);
        case Voice::Organ: return Adsr{0.006, 0.1, 0.9, 0.04}.length(n.gate);
        case Voice::Brass: return Adsr{0.03, 0.25, 0.78, 0.1}.length(n.gate);
        case Voice::MutedBrass: return Adsr{0.02, 0.2, 0.7, 0.08}.length(n.gate);
        case Voice::Trombone: return Adsr{0.05, 0.3, 0.85, 0.1}.length(n.gate);
        case Voice::Pad: return Adsr{0.35, 0.6, 0.8, 0.5}.length(n.gate);
        case Voice::Strings: return Adsr{0.12, 0.3, 0.85, 0.35}.length(n.gate);
        case Voice::Lead: return Adsr{0.008, 0.25, 0.65, 0.1}.length(n.gate);
        case Voice::Whistle: return Adsr{0.03, 0.15, 0.85, 0.06}.length(n.gate);
        case Voice::Clav: return Adsr{0.001, 0.12, 0.25, 0.025}.length(n.gate);
        case Voice::PowerChord: return n.gate + 0.4;
        // Five time constants of the fundamental, 1.4 s times the pitch scaling in glock(), but at
        // most 4 s.
        case Voice::Glock: return std::min(4.0, 5.0 * 1.4 * std::clamp(std::pow(800.0 / midiToHz(n.midi), 0.3), 0.5, 1.5));
        case Voice::Vibes: return std::min(n.gate + 1.2, 5.0);
        case Voice::Marimba: return 6.0 * std::clamp(0.45 * std::sqrt(300.0 / midiToHz(n.midi)), 0.15, 1.2);
        case Voice::SteelDrum: return n.gate + 1.2;
        case Voice::Bell: return 3.5;
        case Voice::Triangle: return 5.0;
        case Voice::Timpani: return 3.5;
        case Voice::ShepardPulse: return Adsr{0.005, 0.09, 0.35, 0.06}.length(n.gate);
        case Voice::ShepardPad: return Adsr{0.4, 1.0, 0.8, 0.5}.length(n.gate);
        case Voice::Kick: return 0.45;
        case Voice::Snare: return 0.45;
        case Voice::Rim: return 0.12;
        case Voice::Clap: return 0.4;
        case Voice::HatClosed: return 0.15;
        case Voice::HatOpen: return 0.8;
        case Voice::Ride: return 1.6;
        case Voice::Crash: return 3.0;
        case Voice::Shaker: return 0.15;
        case Voice::Brush: return 0.35;
        case Voice::Tom: return 0.6;
        case Voice::Conga: return 0.5;
        case Voice::WoodBlock: return 0.2;
        case Voice::Snap: return 0.12;
    }
    // With no default label, a compiler that checks enum switches can point out a voice missing
    // above; such a voice would get no time to ring.
    return n.gate;
}

// Evens out the voices: a note at velocity 0.8 peaks near 0.8 whatever plays it, so the
// gains in a score are a balance between parts.
double levelOf(Voice v) {
    // These factors go to the Canvas on top of each renderer's own scaling, so a change to a
    // voice's filter, drive or mix calls for a new value here.
    switch (v) {
        case Voice::Bass: return 2.9;
        case Voice::Upright: return 0.85;
        case Voice::SynthBass: return 0.65;
        case Voice::Pluck: return 0.85;
        case Voice::Uke: return 0.77;
        case Voice::Pizz: return 1.0;
        case Voice::Piano: return 0.9;
        case Voice::HonkyPiano: return 0.6;
        case Voice::EPiano: return 1.5;
        case Voice::Organ: return 1.5;
        case Voice::Brass: return 1.55;
        case Voice::MutedBrass: return 1.4;
        case Voice::Trombone: return 2.6;
        case Voice::Pad: return 2.0;
        case Voice::Strings: return 1.3;
        case Voice::Lead: return 1.5;
        case Voice::Whistle: return 1.1;
        case Voice::Clav: return 0.57;
        case Voice::PowerChord: return 1.2;
        case Voice::Glock: return 0.65;
        case Voice::Vibes: return 1.4;
        case Voice::Marimba: return 0.8;
        case Voice::SteelDrum: return 0.93;
        case Voice::Bell: return 2.0;
        case Voice::Triangle: return 0.41;
        case Voice::Timpani: return 0.76;
        case Voice::ShepardPulse: return 1.1;
        case Voice::ShepardPad: return 1.2;
        case Voice::Kick: return 0.85;
        case Voice::Snare: return 1.0;
        case Voice::Rim: return 0.8;
        case Voice::Clap: return 1.2;
        case Voice::HatClosed: return 1.0;
        case Voice::HatOpen: return 1.0;
        case Voice::Ride: return 1.0;
        case Voice::Crash: return 1.0;
        case Voice::Shaker: return 1.0;
        case Voice::Brush: return 2.5;
        case Voice::Tom: return 1.0;
        case Voice::Conga: return 1.0;
        case Voice::WoodBlock: return 1.0;
        case Voice::Snap: return 0.3;
    }
    return 1.0;
}

}  // namespace

// Length and level are fixed before the voice draws anything, and the renderer writes through the
// canvas only. Mixer::note passes an empty buffer with `at` 0 and places the result in time
// itself.
void renderVoice(Voice voice, const Tone& n, int rate, Rng& rng, Samples& out, std::size_t at) {
    Canvas c(out, at, rate, lengthOf(voice, n), levelOf(voice));
    switch (voice) {
        case Voice::Bass: return bass(n, rate, rng, c);
        case Voice::Upright: return upright(n, rate, rng, c);
        case Voice::SynthBass: return synthBass(n, rate, rng, c);
        // The plucked voices differ in ring time, noise cutoff, body cutoff and attack. Pizz dies
        // in 0.35 s with a dull burst, while Uke is brighter but shorter than Pluck.
        case Voice::Pluck: return plucked(n, rate, rng, c, 2.5, 5000, 3500, 0.001);
        case Voice::Uke: return plucked(n, rate, rng, c, 1.2, 7000, 5000, 0.002);
        case Voice::Pizz: return plucked(n, rate, rng, c, 0.35, 3500, 2500, 0.005);
        // The last two arguments are detune in cents and the slope of the overtones, where a
        // smaller slope is brighter. Nine cents makes HonkyPiano beat audibly; 0.7 only thickens
        // the tone.
        case Voice::Piano: return piano(n, rate, rng, c, 0.7, 1.7);
        case Voice::HonkyPiano: return piano(n, rate, rng, c, 9.0, 1.4);
        case Voice::EPiano: return ePiano(n, rate, rng, c);
        case Voice::Organ: return organ(n, rate, rng, c);
        case Voice::Brass: return brass(n, rate, rng, c, false);
        case Voice::MutedBrass: return brass(n, rate, rng, c, true);
        case Voice::Trombone: return trombone(n, rate, rng, c);
        // After the envelope come the detune in cents, the cutoff as a multiple of the pitch and
        // the vibrato depth in semitones. lengthOf() holds the same envelopes.
        case Voice::Pad: return ensemble(n, rate, rng, c, {0.35, 0.6, 0.8, 0.5}, 9, 3, 0.05);
        case Voice::Strings: return ensemble(n, rate, rng, c, {0.12, 0.3, 0.85, 0.35}, 6, 4, 0.1);
        case Voice::Lead: return lead(n, rate, rng, c);
        case Voice::Whistle: return whistle(n, rate, rng, c);
        case Voice::Clav: return clav(n, rate, rng, c);
        case Voice::PowerChord: return powerChord(n, rate, rng, c);
        case Voice::Glock: return glock(n, rate, rng, c);
        case Voice::Vibes: return vibes(n, rate, rng, c);
        case Voice::Marimba: return marimba(n, rate, rng, c);
        case Voice::SteelDrum: return steelDrum(n, rate, rng, c);
        case Voice::Bell: return bell(n, rate, rng, c);
        case Voice::Triangle: return triangle(n, rate, rng, c);
        case Voice::Timpani: return timpani(n, rate, rng, c);
        // The pulse adds third harmonics for bite and has no detune; the pad leaves them out and
        // spreads by 6 cents for slow movement.
        case Voice::ShepardPulse: return shepard(n, rate, c, {0.005, 0.09, 0.35, 0.06}, 0, true);
        case Voice::ShepardPad: return shepard(n, rate, c, {0.4, 1.0, 0.8, 0.5}, 6, false);
        case Voice::Kick:
        case Voice::Snare:
        case Voice::Rim:
        case Voice::Clap:
        case Voice::HatClosed:
        case Voice::HatOpen:
        case Voice::Ride:
        case Voice::Crash:
        case Voice::Shaker:
        case Voice::Brush:
        case Voice::Tom:
        case Voice::Conga:
        case Voice::WoodBlock:
        case Voice::Snap: return renderDrum(voice, n, rate, rng, c);
    }
}

}  // namespace contentgen::synth
