/*
 * Supplies the building blocks of the sound generators: noise, oscillators, filters, envelopes and
 * level tools. Rng, Oscillator, Biquad and OnePole carry state from one sample to the next, so
 * each voice needs its own object and must call it once per sample, in order. The envelopes and
 * curves depend on nothing but their arguments. The level tools change a finished buffer in place.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace assets::sound {

// A zero state would stay zero for ever, which is why the constructor replaces a zero seed.
std::uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and multiplies by 2^-53, so the
    // result stays below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Oscillator::advance(double frequency) {
    const double before = phase_;
    phase_ += frequency / kRate;
    // Subtracting the floor keeps the phase in cycles between 0 and 1, for negative frequencies
    // too.
    phase_ -= std::floor(phase_);
    return before;
}

float Oscillator::sine(double frequency) {
    return static_cast<float>(std::sin(2.0 * kPi * advance(frequency)));
}

namespace {
// Correction that rounds off the saw's jump within one sample step either side of the wrap. At t =
// 0 it returns -1, so saw gives -1 + 1 = 0, the middle of the jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Oscillator::saw(double frequency) {
    // The lower bound avoids dividing by zero in polyBlep; the upper one keeps its two correction
    // zones from overlapping.
    const double dt = std::clamp(frequency / kRate, 1e-6, 0.5);
    const double t = advance(frequency);
    return static_cast<float>(2.0 * t - 1.0 - polyBlep(t, dt));
}

float Oscillator::triangle(double frequency) {
    const double t = advance(frequency);
    // Runs from -1 at phase 0 up to 1 at 0.5 and back down.
    return static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
}

Biquad Biquad::lowPass(double frequency, double q) {
    Biquad b;
    b.setLowPass(frequency, q);
    return b;
}

Biquad Biquad::highPass(double frequency, double q) {
    Biquad b;
    const double w = 2.0 * kPi * std::clamp(frequency, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    b.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return b;
}

Biquad Biquad::bandPass(double frequency, double q) {
    Biquad b;
    b.setBandPass(frequency, q);
    return b;
}

void Biquad::setLowPass(double frequency, double q) {
    // The clamp, 10 to 19845 Hz, keeps the filter away from zero and from half the sample rate. q
    // must not be zero.
    const double w = 2.0 * kPi * std::clamp(frequency, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// Replaces the coefficients but keeps the sample history, so a running filter can be retuned on
// each sample without a restart.
void Biquad::setBandPass(double frequency, double q) {
    const double w = 2.0 * kPi * std::clamp(frequency, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void OnePole::setCutoff(double cutoff) {
    // The clamp keeps a_ between 0 and 1, so y_ moves towards the input without overshooting. A
    // cutoff of 1000 Hz gives about 0.133.
    a_ = 1.0 - std::exp(-2.0 * kPi * std::clamp(cutoff, 1.0, kRate * 0.49) / kRate);
}

// highPass advances this same y_, so use one of the two per object, not both on one sample.
float OnePole::lowPass(float x) {
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
}

namespace {
// Half a cosine from 0 to 1, flat at both ends so that joined segments meet without a kink.
double smooth(double x) {
    return 0.5 - 0.5 * std::cos(kPi * std::clamp(x, 0.0, 1.0));
}
}  // namespace

float adsr(double t, double attack, double decay, double sustain, double release, double duration) {
    if (t < 0.0 || t >= duration + release) {
        return 0.0f;
    }
    // Level while the note is held. A zero attack or decay fails its test, so neither is ever
    // divided by.
    auto held = [&](double u) {
        if (u < attack) {
            return smooth(u / attack);
        }
        if (u < attack + decay) {
            return 1.0 - (1.0 - sustain) * smooth((u - attack) / decay);
        }
        return sustain;
    };
    if (t < duration) {
        return static_cast<float>(held(t));
    }
    // The release starts from the level reached at duration. With an attack of 0.2 s and a
    // duration of 0.1 s that is 0.5, so a note cut short does not jump.
    return static_cast<float>(held(duration) * (1.0 - smooth((t - duration) / release)));
}

float swell(double t, double attack, double release, double duration) {
    if (t < 0.0 || t > duration) {
        return 0.0f;
    }
    double v = 1.0;
    if (t < attack) {
        v = smooth(t / attack);
    }
    if (t > duration - release) {
        // When attack and release overlap, the lower ramp wins and the swell peaks below 1.
        v = std::min(v, smooth((duration - t) / release));
    }
    return static_cast<float>(v);
}

// Points must be sorted by time. Between (0, 360) and (0.45, 560), t = 0.225 gives u = 0.5 and so
// 460. Two points at the same time make a step: the first value holds at that time, the second
// just after it.
double curve(double t, const std::vector<std::pair<double, double>>& points) {
    if (points.empty()) {
        return 0.0;
    }
    if (t <= points.front().first) {
        return points.front().second;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].first) {
            const auto& [t0, v0] = points[i - 1];
            const auto& [t1, v1] = points[i];
            const double u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            return v0 + (v1 - v0) * u;
        }
    }
    return points.back().second;
}

double noteFrequency(double midiNote) {
    // Note 69 is 440 Hz and 12 steps double it, so 57 gives 220 Hz. Fractions of a note work too.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

float peakOf(const Mono& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void scaleTo(Mono& samples, float peak) {
    const float current = peakOf(samples);
    // Silent or empty input is left alone, which also avoids dividing by zero.
    if (current <= 0.0f) {
        return;
    }
    const float gain = peak / current;
    for (float& s : samples) {
        s *= gain;
    }
}

void fadeEdges(Mono& samples, double fadeInSeconds, double fadeOutSeconds) {
    // A fade longer than the sound is cut to its length. The first and last samples are multiplied
    // by 0.
    const std::size_t in = std::min(samples.size(), framesFor(fadeInSeconds));
    const std::size_t out = std::min(samples.size(), framesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<float>(smooth(static_cast<double>(i) / static_cast<double>(in)));
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[samples.size() - 1 - i] *=
            static_cast<float>(smooth(static_cast<double>(i) / static_cast<double>(out)));
    }
}

void wrapTail(Mono& samples, std::size_t loopFrames) {
    if (loopFrames == 0) {
        return;
    }
    for (std::size_t i = loopFrames; i < samples.size(); ++i) {
        // The modulo folds a tail longer than the loop as often as needed: with a loop of 100,
        // sample 250 lands on 50.
        samples[i % loopFrames] += samples[i];
    }
    samples.resize(loopFrames, 0.0f);
}

}  // namespace assets::sound
