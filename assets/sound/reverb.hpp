#pragma once

#include <vector>

#include "synth.hpp"

namespace assets::sound {

// A Schroeder-Moorer hall: damped combs in parallel, then allpasses, with a stereo spread. Enough to
// put a sound at night in open country.
class Reverb {
  public:
    struct Settings {
        double roomSize = 0.84;  // comb feedback
        double damping = 0.35;   // high-frequency loss per pass
        double wet = 0.3;
        double dry = 0.8;
        double width = 1.0;
        double preDelaySeconds = 0.02;
    };

    explicit Reverb(Settings settings);
    // Processes a mono input into both channels of `out` (added to what is there).
    void process(const Mono& in, Stereo& out);
    // Processes a stereo signal in place.
    void process(Stereo& signal);

  private:
    struct Comb {
        std::vector<float> line;
        std::size_t index = 0;
        float store = 0.0f;
        float run(float x, float feedback, float damp);
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t index = 0;
        float run(float x);
    };
    void step(float inLeft, float inRight, float& outLeft, float& outRight);

    Settings settings_;
    std::vector<Comb> combsLeft_, combsRight_;
    std::vector<Allpass> allpassLeft_, allpassRight_;
    std::vector<float> preDelay_;
    std::size_t preIndex_ = 0;
};

}  // namespace assets::sound
