#pragma once

#include <cstdint>
#include <vector>

namespace assets::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;
    std::size_t frames() const { return left.size(); }
};

inline std::size_t framesFor(double seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5);
}

// A small deterministic generator (xorshift64*), so that every build makes the same sounds.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed == 0 ? 0x9E3779B97F4A7C15ull : seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [-1, 1).
    float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t state_;
};

// Band-limited-ish oscillators driven by a phase in cycles; frequency may change every sample.
class Oscillator {
  public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    double advance(double frequency);  // returns the phase before the step
    float sine(double frequency);
    float saw(double frequency);  // polyBLEP-corrected
    float triangle(double frequency);
    double phase() const { return phase_; }

  private:
    double phase_;
};

// RBJ biquad sections.
class Biquad {
  public:
    static Biquad lowPass(double frequency, double q);
    static Biquad highPass(double frequency, double q);
    static Biquad bandPass(double frequency, double q);  // 0 dB peak gain
    void setLowPass(double frequency, double q);
    void setBandPass(double frequency, double q);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

  private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
  public:
    explicit OnePole(double cutoff = 1000.0) { setCutoff(cutoff); }
    void setCutoff(double cutoff);
    float lowPass(float x);
    float highPass(float x) { return x - lowPass(x); }

  private:
    double a_ = 0.0;
    double y_ = 0.0;
};

// Attack-decay-sustain-release with smooth (raised-cosine) segments; t and the times in seconds.
float adsr(double t, double attack, double decay, double sustain, double release, double duration);
// 0 → 1 → 0 over `duration`, rising for `attack` and falling for `release` (cosine shaped).
float swell(double t, double attack, double release, double duration);
// Piecewise-linear curve through (time, value) points; clamps outside.
double curve(double t, const std::vector<std::pair<double, double>>& points);

double noteFrequency(double midiNote);

// Level helpers.
float peakOf(const Mono& samples);
void scaleTo(Mono& samples, float peak);
void fadeEdges(Mono& samples, double fadeInSeconds, double fadeOutSeconds);
// Adds the part of `samples` past `loopFrames` onto its start and cuts it there, so that playing the
// result over and over sounds like one continuous performance (tails ring across the seam).
void wrapTail(Mono& samples, std::size_t loopFrames);

}  // namespace assets::sound
