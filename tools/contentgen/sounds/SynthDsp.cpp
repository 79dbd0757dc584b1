/*
 * Implements the signal arithmetic for the synthesiser: pitch, random numbers, envelopes, filter
 * coefficients, reverb, mastering and WAV bytes. The set methods compute filter coefficients that
 * the inline per-sample methods then use, so set has to come before the first sample. The
 * mastering and trimming functions change the buffer they are given, while reverb returns a new
 * one of the same length.
 */
#include "contentgen/sounds/SynthDsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace contentgen::synth {

// Twelve semitones double the frequency: midi 69 gives 440 Hz and 81 gives 880 Hz.
double midiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

// The top 24 of the generator's 32 bits are divided by 2^24, so the largest result is
// 16777215/16777216 and 1.0 is never returned. Each call uses exactly one generator step.
double Rng::uniform() { return static_cast<double>(gen_() >> 8) * (1.0 / 16777216.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

double Adsr::level(double t, double gate) const {
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < gate) return held(t);
    // The release starts from the level reached at the gate, not from sustain, so a note let go
    // during its attack does not jump. With attack 0.005 and gate 0.0025 it falls from 0.5.
    return held(gate) * std::exp(-(t - gate) / release);
}

double Adsr::length(double gate) const { return gate + release * 6.9; }

// The trigonometry is done once here; next then only multiplies by the fixed rotation (cr_, ci_).
// With phase 0 the first output is 0.
Phasor::Phasor(double hz, int rate, double phase)
    : re_(std::cos(phase)), im_(std::sin(phase)),
      cr_(std::cos(kTwoPi * hz / rate)), ci_(std::sin(kTwoPi * hz / rate)) {}

void Svf::set(double cutoffHz, double q, int rate) {
    // The tangent below grows without bound at half the sample rate, so the cutoff is held under
    // it. Only coefficients change here, not the filter's memory, so the cutoff can be moved while
    // a sound is running.
    double fc = std::clamp(cutoffHz, 10.0, 0.45 * rate);
    double g = std::tan(kPi * fc / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void OnePole::set(double cutoffHz, int rate) {
    a_ = 1.0 - std::exp(-kTwoPi * std::min(cutoffHz, 0.45 * rate) / rate);
}

namespace {

class Room {
public:
    // The delay lengths are meant for 44100 Hz and scale with the rate, so the room keeps its
    // size: at 22050 Hz the first comb has 558 samples instead of 1116.
    Room(int rate, const ReverbSettings& s) : room_(s.room), damp_(s.damp) {
        static constexpr std::array<int, kCombs> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, kAllpasses> allpassLengths{556, 441, 341, 225};
        double scale = rate / 44100.0;
        for (std::size_t k = 0; k < kCombs; ++k) combs_[k].assign(static_cast<std::size_t>(combLengths[k] * scale), 0.0f);
        for (std::size_t k = 0; k < kAllpasses; ++k)
            allpasses_[k].assign(static_cast<std::size_t>(allpassLengths[k] * scale), 0.0f);
        // At least one cell, because swap reads and writes the line even when no pre-delay is
        // wanted.
        preDelay_.assign(std::max<std::size_t>(1, static_cast<std::size_t>(s.preDelay * rate)), 0.0f);
        lowCut_.set(s.lowCut, rate);
    }

    // Returns only the reverberated signal. The input loses its bass, waits in the pre-delay,
    // feeds eight combs in parallel and passes four allpasses in series, which thicken the echoes.
    double process(double x) {
        double in = swap(preDelay_, preDelayPos_, lowCut_.highpass(x)) * 0.2;
        double sum = 0.0;
        for (std::size_t k = 0; k < kCombs; ++k) {
            auto& line = combs_[k];
            std::size_t& pos = combPos_[k];
            double out = line[pos];
            // A low-pass inside the feedback loop, so highs lose more than lows on every round
            // trip. A larger damp gives a darker tail.
            filters_[k] = out * (1.0 - damp_) + filters_[k] * damp_;
            line[pos] = static_cast<float>(in + filters_[k] * room_);
            if (++pos == line.size()) pos = 0;
            sum += out;
        }
        for (std::size_t k = 0; k < kAllpasses; ++k) {
            auto& line = allpasses_[k];
            std::size_t& pos = allpassPos_[k];
            double delayed = line[pos];
            // The line has to be written before sum is replaced below, since both use the incoming
            // value.
            line[pos] = static_cast<float>(sum + delayed * 0.5);
            if (++pos == line.size()) pos = 0;
            sum = delayed - sum;
        }
        return sum;
    }

private:
    static constexpr std::size_t kCombs = 8, kAllpasses = 4;

    // Writes the newest value and returns the oldest.
    static double swap(std::vector<float>& line, std::size_t& pos, double v) {
        double old = line[pos];
        line[pos] = static_cast<float>(v);
        if (++pos == line.size()) pos = 0;
        return old;
    }

    double room_, damp_;
    std::array<std::vector<float>, kCombs> combs_;
    std::array<std::size_t, kCombs> combPos_{};
    std::array<double, kCombs> filters_{};
    std::array<std::vector<float>, kAllpasses> allpasses_;
    std::array<std::size_t, kAllpasses> allpassPos_{};
    std::vector<float> preDelay_;
    std::size_t preDelayPos_ = 0;
    OnePole lowCut_;
};

// Values up to 0.6 pass unchanged; above that the curve bends with a matching slope and levels off
// at 0.95. An input of 1.0 comes out as about 0.885.
double softKnee(double x) {
    constexpr double threshold = 0.6, headroom = 0.35;
    double a = std::abs(x);
    if (a <= threshold) return x;
    double shaped = threshold + headroom * std::tanh((a - threshold) / headroom);
    return x < 0 ? -shaped : shaped;
}

void scaleWithKnee(Samples& s, double gain) {
    for (auto& v : s) v = static_cast<float>(softKnee(v * gain));
}

}  // namespace

Samples reverb(const Samples& in, int rate, const ReverbSettings& settings, bool periodic) {
    Room room(rate, settings);
    Samples out(in.size());
    // The first pass only fills the delay lines, and its output is thrown away.
    if (periodic)
        for (float v : in) room.process(v);
    // The output ends with the input, so a one-shot needs silence at its end for the tail to ring
    // into.
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(room.process(in[i]));
    return out;
}

void foldTail(Samples& s, std::size_t loopLength) {
    // The modulo lets a tail longer than the loop wrap repeatedly: with a loop of 4, sample 9
    // lands on 1. A loopLength of 0 is not allowed here.
    for (std::size_t i = loopLength; i < s.size(); ++i) s[i % loopLength] += s[i];
    s.resize(loopLength);
}

double peak(const Samples& s) {
    double p = 0.0;
    for (float v : s) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

double rms(const Samples& s) {
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

void masterByRms(Samples& s, double targetRms) {
    double r = rms(s), p = peak(s);
    if (r <= 0.0) return;
    // Loud passages may lean into the knee, but never far enough to flatten transients.
    double gain = std::min(targetRms / r, 1.5 / p);
    scaleWithKnee(s, gain);
}

// The knee comes after the scaling, so targets above 0.6 end lower: 0.85 gives a peak of about
// 0.815.
void masterByPeak(Samples& s, double targetPeak) {
    double p = peak(s);
    if (p <= 0.0) return;
    scaleWithKnee(s, targetPeak / p);
}

// Silence is judged relative to the peak, at a thousandth of it. For an all-zero buffer the floor
// is 0, nothing lies below it, and nothing is trimmed.
void finishOneShot(Samples& s, int rate, double fadeInSec, double fadeOutSec, double maxSeconds) {
    double floor = peak(s) * 1e-3;
    std::size_t end = s.size();
    while (end > 0 && std::abs(s[end - 1]) < floor) --end;
    std::size_t fadeOut = static_cast<std::size_t>(fadeOutSec * rate);
    s.resize(std::min(s.size(), end + fadeOut / 2));
    auto most = static_cast<std::size_t>(maxSeconds * rate);
    if (s.size() > most) {
        s.resize(most);
        // A cut at 2.4 s gets a fade of at least 0.4 s, one at 0.8 s at least 0.2 s.
        fadeOut = std::max(fadeOut, static_cast<std::size_t>(std::min(0.4, 0.25 * maxSeconds) * rate));
    }
    auto ramp = [](std::size_t i, std::size_t n) { return 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / n); };
    std::size_t fadeIn = std::min(s.size(), static_cast<std::size_t>(fadeInSec * rate));
    for (std::size_t i = 0; i < fadeIn; ++i) s[i] = static_cast<float>(s[i] * ramp(i, fadeIn));
    // Both fades are limited to the buffer, so very short or empty sounds are never indexed
    // outside their range.
    fadeOut = std::min(s.size(), fadeOut);
    for (std::size_t j = 0; j < fadeOut; ++j) {
        auto& v = s[s.size() - 1 - j];
        v = static_cast<float>(v * ramp(j, fadeOut));
    }
}

std::vector<std::uint8_t> encodeWav(const Audio& audio) {
    auto dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    auto rate = static_cast<std::uint32_t>(audio.rate);
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::size_t pos = 0;
    auto u16 = [&](std::uint32_t v) {
        out[pos++] = static_cast<std::uint8_t>(v & 0xff);
        out[pos++] = static_cast<std::uint8_t>((v >> 8) & 0xff);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out[pos++] = static_cast<std::uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size, hence 36 rather than the header's
    // 44.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : audio.samples) {
        // Clamping comes first so that no value wraps round in 16 bits; both ends map
        // symmetrically to 32767 and -32767.
        long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

}  // namespace contentgen::synth
