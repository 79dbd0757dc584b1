#pragma once
// Building blocks for the synthesised sounds: deterministic noise, envelopes, filters, reverb,
// mastering and WAV encoding. Everything is plain arithmetic on mono float buffers in [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace contentgen::synth {

using Samples = std::vector<float>;

// Music is mostly below 10 kHz and long, so it is kept at the lower rate; short effects keep
// their sparkle at the higher one.
inline constexpr int kMusicRate = 22050;
inline constexpr int kEffectRate = 44100;

struct Audio {
    int rate = kMusicRate;
    Samples samples;  // mono
};

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

double midiToHz(double midi);

// sin(2 pi cycles) by polynomial: much faster than std::sin, error below 1e-5.
inline double sine(double cycles) {
    double x = cycles - std::floor(cycles);
    if (x >= 0.5) x -= 1.0;
    if (x > 0.25) x = 0.5 - x;
    else if (x < -0.25) x = -0.5 - x;
    double a = kTwoPi * x, a2 = a * a;
    return a * (1.0 + a2 * (-1.0 / 6 + a2 * (1.0 / 120 + a2 * (-1.0 / 5040 + a2 * (1.0 / 362880 - a2 / 39916800)))));
}

// Evaluates a slowly changing quantity (an envelope, a pitch curve) every 16 samples and
// interpolates in between. Call it once per sample, in order from sample 0.
class Control {
public:
    template <class F>
    double operator()(std::size_t i, int rate, F&& f) {
        if ((i & 15) == 0) {
            from_ = i == 0 ? f(0.0) : to_;
            to_ = f(static_cast<double>(i + 16) / rate);
        }
        return from_ + (to_ - from_) * static_cast<double>(i & 15) * (1.0 / 16.0);
    }

private:
    double from_ = 0, to_ = 0;
};

// std::mt19937 is portable bit for bit; the standard distributions are not, so the
// conversions to floating point are done here.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : gen_(seed) {}
    double uniform();                     // [0, 1)
    double range(double lo, double hi);   // [lo, hi)
    double noise() { return range(-1.0, 1.0); }
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

private:
    std::mt19937 gen_;
};

// Linear attack, exponential decay to the sustain level, exponential release after the gate.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;    // time constant
    double sustain = 0.7;
    double release = 0.1;  // time constant

    double level(double t, double gate) const;
    // Gate plus the time the release needs to fall by 60 dB.
    double length(double gate) const;
};

// Band-limited step correction for the naive saw and pulse oscillators.
inline double polyBlep(double phase, double dt) {
    if (phase < dt) {
        double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// phase in [0, 1), dt the phase step per sample
inline double sawWave(double phase, double dt) { return 2.0 * phase - 1.0 - polyBlep(phase, dt); }

inline double pulseWave(double phase, double dt, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    double shifted = phase - width;
    if (shifted < 0) shifted += 1.0;
    v -= polyBlep(shifted, dt);
    return v - (2.0 * width - 1.0);
}

// A sine oscillator advanced by rotation, which is much cheaper than calling sin per sample.
class Phasor {
public:
    Phasor(double hz, int rate, double phase = 0.0);
    double next() {
        double out = im_;
        double re = re_ * cr_ - im_ * ci_;
        im_ = re_ * ci_ + im_ * cr_;
        re_ = re;
        return out;
    }

private:
    double re_, im_, cr_, ci_;
};

// Topology-preserving state-variable filter: stable for any cutoff below Nyquist.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    void set(double cutoffHz, double q, int rate);
    Out process(double x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1, ic1_ = 0, ic2_ = 0;
};

class OnePole {
public:
    void set(double cutoffHz, int rate);
    double lowpass(double x) {
        z_ += a_ * (x - z_);
        return z_;
    }
    double highpass(double x) { return x - lowpass(x); }

private:
    double a_ = 0, z_ = 0;
};

struct ReverbSettings {
    double room = 0.82;    // comb feedback
    double damp = 0.3;     // high-frequency loss in the tail
    double preDelay = 0.012;
    double lowCut = 180;   // keeps bass out of the tail
};

// A small Schroeder-style room. With periodic set the input is treated as one period of an
// endless loop: it is run twice and the second pass returned, so the tail wraps into the start.
Samples reverb(const Samples& in, int rate, const ReverbSettings& settings, bool periodic);

// Mixes the part of a buffer beyond loopLength back onto its start and cuts it there, so
// notes ringing over the loop point continue after the restart.
void foldTail(Samples& s, std::size_t loopLength);

double peak(const Samples& s);
double rms(const Samples& s);
// Scales to a loudness and passes peaks through a soft knee, so the result never reaches
// full scale. Stateless per sample, so a seamless loop stays seamless.
void masterByRms(Samples& s, double targetRms);
void masterByPeak(Samples& s, double targetPeak);
// Cuts the trailing silence of a one-shot and fades both ends to silence. A sound still ringing
// at maxSeconds is cut there with a longer fade, as a tail dying away.
void finishOneShot(Samples& s, int rate, double fadeInSec, double fadeOutSec, double maxSeconds);

std::vector<std::uint8_t> encodeWav(const Audio& audio);

}  // namespace contentgen::synth
