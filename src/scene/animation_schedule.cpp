/*
 * Expands a rule of clip runs into a shuffled list and steps a model through it as time passes.
 * Running past the last entry expands the rule afresh, which also restores the calls that play has
 * used up. The rule is kept as a span, so the array behind it must outlive the schedule.
 */
#include "scene/animation_schedule.hpp"

#include <utility>

namespace scene {

namespace {

// The clamp covers a random value of exactly 1: with length 30 it would give index 30 and is cut
// to 29.
int pick(const AnimationSchedule::Random& random, int length) {
    const int i = static_cast<int>(random() * static_cast<float>(length));
    return i > length - 1 ? length - 1 : (i < 0 ? 0 : i);
}

sound::SoundId callId(const AnimationSchedule::CrowCalls& calls, CallSlot slot) {
    switch (slot) {
        case CallSlot::Vocal:
            return calls.vocal;
        case CallSlot::Sp1:
            return calls.sp1;
        case CallSlot::Sp2:
            return calls.sp2;
        case CallSlot::None:
            break;
    }
    return sound::kNoSound;
}

}  // namespace

void AnimationSchedule::shuffle(const Random& random) {
    for (int i = 0; i < kShuffleSwaps; ++i) {
        const int a = pick(random, length_);
        const int b = pick(random, length_);
        std::swap(entries_[static_cast<std::size_t>(a)], entries_[static_cast<std::size_t>(b)]);
    }
}

void AnimationSchedule::build(std::span<const ClipRun> rule, const CrowCalls& calls, const Random& random) {
    rule_ = rule;
    calls_ = calls;
    length_ = 0;
    for (const ClipRun& run : rule) {
        const sound::SoundId id = callId(calls, run.call);
        // Plays beyond kCapacity are dropped, so the last runs of a long rule are the ones cut
        // short.
        for (int i = 0; i < run.count && length_ < kCapacity; ++i) {
            entries_[static_cast<std::size_t>(length_++)] = Entry{run.clip, id, run.callTimeMs};
        }
    }
    start(random);
}

void AnimationSchedule::start(const Random& random) {
    shuffle(random);
    position_ = 0;
    time_ = 0.0f;
}

void AnimationSchedule::rebuild(const Random& random) {
    build(rule_, calls_, random);
}

const AnimationSchedule::Entry& AnimationSchedule::entry(int index) const {
    static const Entry none;
    return index >= 0 && index < length_ ? entries_[static_cast<std::size_t>(index)] : none;
}

void AnimationSchedule::play(model::Model& model, float ms, const Random& random, const Call& call) {
    if (length_ == 0) {
        return;
    }
    time_ += ms;
    // Clips of length 0 (missing files) run through the schedule once; the rebuild sets the time
    // to 0, which ends the loop.
    while (model.animationDuration() < time_) {
        // The surplus carries over: 1030 ms into a 1000 ms clip starts the next one at 30 ms.
        time_ -= model.animationDuration();
        ++position_;
        if (position_ > length_ - 1) {
            time_ = 0.0f;
            rebuild(random);
        } else {
            // Selected inside the loop so that the next test reads the new clip's duration.
            model.selectAnimation(entries_[static_cast<std::size_t>(position_)].animation);
        }
    }
    Entry& current = entries_[static_cast<std::size_t>(position_)];
    model.selectAnimation(current.animation);
    model.setAnimationTime(time_);
    // Both bounds are strict: a call at 3000 ms fires at 3016, but not at 3000 or 3050.
    if (current.soundTime != kNoSoundTime && current.soundTime > time_ - kCallWindowMs &&
        current.soundTime < time_) {
        if (call) {
            call(current.sound);
        }
        // Cleared even without a callback, so later frames inside the window do not repeat the
        // call.
        current.soundTime = kNoSoundTime;
    }
}

}  // namespace scene
