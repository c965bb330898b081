#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "model/model.hpp"
#include "sound/sound_system.hpp"

namespace scene {

// Which of the crow's calls a clip makes.
enum class CallSlot : std::uint8_t { None, Vocal, Sp1, Sp2 };

// `count` plays of clip `clip`, each making call `call` at `callTimeMs` into the clip.
struct ClipRun {
    int count = 0;
    std::int32_t clip = 0;
    CallSlot call = CallSlot::None;
    float callTimeMs = -1.0f;  // no call
};

// The clips a creature plays, in a shuffled order, with the sound a clip calls at a moment into it.
class AnimationSchedule {
  public:
    static constexpr int kCapacity = 50;
    static constexpr float kNoSoundTime = -1.0f;
    // A call fires on the first frame whose clip time lands within this many milliseconds after
    // its moment.
    static constexpr float kCallWindowMs = 50.0f;
    static constexpr int kShuffleSwaps = 300;

    struct Entry {
        std::int32_t animation = 0;
        sound::SoundId sound = sound::kNoSound;
        float soundTime = kNoSoundTime;
    };

    // The crow's three calls; kNoSound until the sounds are loaded.
    struct CrowCalls {
        sound::SoundId vocal = sound::kNoSound;
        sound::SoundId sp1 = sound::kNoSound;
        sound::SoundId sp2 = sound::kNoSound;
    };

    using Random = std::function<float()>;
    using Call = std::function<void(sound::SoundId)>;

    // The runs of `rule`, with the calls they make taken from `calls`, shuffled, from the start.
    // The schedule keeps the rule and the calls for its rebuilds.
    void build(std::span<const ClipRun> rule, const CrowCalls& calls, const Random& random);

    // Advances by `ms` through `model`'s clips, rebuilding the schedule when it runs out; a clip
    // whose call moment has just passed makes its call once.
    void play(model::Model& model, float ms, const Random& random, const Call& call);

    int length() const { return length_; }
    int position() const { return position_; }
    float time() const { return time_; }
    const Entry& entry(int index) const;

  private:
    void shuffle(const Random& random);
    void rebuild(const Random& random);
    void start(const Random& random);

    std::array<Entry, kCapacity> entries_{};
    int length_ = 0;
    int position_ = 0;
    float time_ = 0.0f;
    std::span<const ClipRun> rule_;
    CrowCalls calls_;
};

}  // namespace scene
