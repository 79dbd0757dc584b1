#pragma once
// What every instrument, pitched or drum, writes a note with.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "contentgen/sounds/SynthDsp.h"

namespace contentgen::synth::voices {

// The span of the output one note writes into.
class Canvas {
public:
    Canvas(Samples& out, std::size_t at, int rate, double seconds, double gain)
        : out_(out), at_(at), rate_(rate), n_(static_cast<std::size_t>(std::max(0.0, seconds) * rate)), gain_(gain) {
        if (out_.size() < at_ + n_) out_.resize(at_ + n_, 0.0f);
    }
    std::size_t size() const { return n_; }
    double time(std::size_t i) const { return static_cast<double>(i) / rate_; }
    // The last few milliseconds fade out, so a note cut at its length never clicks.
    void add(std::size_t i, double v) {
        std::size_t left = n_ - i;
        if (left < fade_) v *= static_cast<double>(left) / static_cast<double>(fade_);
        out_[at_ + i] += static_cast<float>(v * gain_);
    }

private:
    Samples& out_;
    std::size_t at_;
    int rate_;
    std::size_t n_;
    double gain_;
    std::size_t fade_ = static_cast<std::size_t>(0.005 * rate_) + 1;
};

inline double ramp(double t, double attack) { return t < attack ? t / attack : 1.0; }

inline void advance(double& phase, double dt) {
    phase += dt;
    phase -= std::floor(phase);
}

}  // namespace contentgen::synth::voices
