/*
 * Turns each input frame into a reverberated stereo frame. The input passes a pre-delay, is summed
 * to mono, feeds eight parallel combs per side and then four allpasses in series, and is mixed
 * with the undelayed dry signal. The delay lines and their indices live in the object, so frames
 * must be given in time order and a second process call still hears the echoes of the first.
 */
#include "reverb.hpp"

#include <algorithm>

namespace assets::sound {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not line up.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};
// The right-hand lines are this many samples longer, so one mono input gives different echoes left
// and right.
constexpr int kSpread = 23;

}  // namespace

// The slot at index holds the value written line.size() calls ago, so it must be read before it is
// overwritten. What goes back passes through a one-pole low-pass (store), so highs die faster than
// lows; feedback must stay below 1 for the echoes to decay.
float Reverb::Comb::run(float x, float feedback, float damp) {
    const float out = line[index];
    store = out * (1.0f - damp) + store * damp;
    line[index] = x + store * feedback;
    index = (index + 1) % line.size();
    return out;
}

float Reverb::Allpass::run(float x) {
    const float delayed = line[index];
    const float out = delayed - x;
    line[index] = x + delayed * 0.5f;
    index = (index + 1) % line.size();
    return out;
}

Reverb::Reverb(Settings settings) : settings_(settings) {
    for (int length : kCombLengths) {
        combsLeft_.push_back(Comb{std::vector<float>(static_cast<std::size_t>(length), 0.0f)});
        combsRight_.push_back(Comb{std::vector<float>(static_cast<std::size_t>(length + kSpread), 0.0f)});
    }
    for (int length : kAllpassLengths) {
        allpassLeft_.push_back(Allpass{std::vector<float>(static_cast<std::size_t>(length), 0.0f)});
        allpassRight_.push_back(
            Allpass{std::vector<float>(static_cast<std::size_t>(length + kSpread), 0.0f)});
    }
    // Two floats per frame, left then right, and at least one frame so that the modulo in step
    // never divides by zero. A delay of 0.02 s gives 882 frames, or 1764 floats.
    preDelay_.assign(std::max<std::size_t>(1, framesFor(settings_.preDelaySeconds)) * 2, 0.0f);
}

void Reverb::step(float inLeft, float inRight, float& outLeft, float& outRight) {
    // Pre-delay, interleaved.
    const float dl = preDelay_[preIndex_];
    const float dr = preDelay_[preIndex_ + 1];
    preDelay_[preIndex_] = inLeft;
    preDelay_[preIndex_ + 1] = inRight;
    preIndex_ = (preIndex_ + 2) % preDelay_.size();

    const float input = (dl + dr) * 0.015f;
    const auto feedback = static_cast<float>(settings_.roomSize);
    const auto damp = static_cast<float>(settings_.damping);
    float l = 0.0f;
    float r = 0.0f;
    for (std::size_t i = 0; i < combsLeft_.size(); ++i) {
        l += combsLeft_[i].run(input, feedback, damp);
        r += combsRight_[i].run(input, feedback, damp);
    }
    for (std::size_t i = 0; i < allpassLeft_.size(); ++i) {
        l = allpassLeft_[i].run(l);
        r = allpassRight_[i].run(r);
    }
    // Width 1 gives w1 = wet and w2 = 0, keeping the sides apart; width 0 gives wet / 2 for both,
    // so the two sides carry the same echoes.
    const double w1 = settings_.wet * (settings_.width / 2.0 + 0.5);
    const double w2 = settings_.wet * ((1.0 - settings_.width) / 2.0);
    outLeft = static_cast<float>(l * w1 + r * w2 + inLeft * settings_.dry);
    outRight = static_cast<float>(r * w1 + l * w2 + inRight * settings_.dry);
}

void Reverb::process(const Mono& in, Stereo& out) {
    // The output grows to the input's length but no further, so a caller who wants the tail must
    // pad the input with silence.
    out.left.resize(std::max(out.left.size(), in.size()), 0.0f);
    out.right.resize(out.left.size(), 0.0f);
    for (std::size_t i = 0; i < in.size(); ++i) {
        float l = 0.0f;
        float r = 0.0f;
        step(in[i], in[i], l, r);
        out.left[i] += l;
        out.right[i] += r;
    }
}

void Reverb::process(Stereo& signal) {
    for (std::size_t i = 0; i < signal.frames(); ++i) {
        float l = 0.0f;
        float r = 0.0f;
        step(signal.left[i], signal.right[i], l, r);
        signal.left[i] = l;
        signal.right[i] = r;
    }
}

}  // namespace assets::sound
