/*
 * Fills a fixed table with repeated clips, shuffles it and steps a model through it, handing out a
 * sound when a clip passes its moment. Both build functions append their entries and then call
 * start, which shuffles and rewinds. play carries leftover time across clip ends and rebuilds when
 * the table runs out, so a new order is drawn for the next pass. Until a build has run, play
 * returns at once.
 */
#include "scene/animation_schedule.hpp"

#include <utility>

namespace scene {

namespace {

// Needs a length of at least 1, which the builds ensure by appending before start. The clamp
// covers a random value of exactly 1: with length 30, 0.5 gives 15, while 1.0 would give 30 and is
// cut to 29.
int pick(const AnimationSchedule::Random& random, int length) {
    const int i = static_cast<int>(random() * static_cast<float>(length));
    return i > length - 1 ? length - 1 : (i < 0 ? 0 : i);
}

}  // namespace

void AnimationSchedule::append(int count, std::int32_t animation, sound::SoundId sound, float soundTime) {
    for (int i = 0; i < count && length_ < kCapacity; ++i) {
        entries_[static_cast<std::size_t>(length_++)] = Entry{animation, sound, soundTime};
    }
}

void AnimationSchedule::shuffle(const Random& random) {
    for (int i = 0; i < kShuffleSwaps; ++i) {
        const int a = pick(random, length_);
        const int b = pick(random, length_);
        std::swap(entries_[static_cast<std::size_t>(a)], entries_[static_cast<std::size_t>(b)]);
    }
}

void AnimationSchedule::buildCrow(const CrowCalls& calls, const Random& random) {
    crow_ = true;
    calls_ = calls;
    // Refilling from the front also restores the sound times that play has cleared.
    length_ = 0;
    append(5, 0, calls.vocal, 1233.33f);
    append(5, 1, sound::kNoSound, kNoSoundTime);
    append(5, 2, calls.sp1, 3000.0f);
    append(5, 3, calls.sp2, 3000.0f);
    append(5, 4, sound::kNoSound, kNoSoundTime);
    append(5, 5, sound::kNoSound, kNoSoundTime);
    start(random);
}

void AnimationSchedule::buildPumpkin(const Random& random) {
    crow_ = false;
    length_ = 0;
    append(10, 0, sound::kNoSound, kNoSoundTime);
    append(5, 1, sound::kNoSound, kNoSoundTime);
    append(5, 2, sound::kNoSound, kNoSoundTime);
    append(5, 3, sound::kNoSound, kNoSoundTime);
    start(random);
}

void AnimationSchedule::start(const Random& random) {
    shuffle(random);
    position_ = 0;
    time_ = 0.0f;
}

void AnimationSchedule::rebuild(const Random& random) {
    if (crow_) {
        buildCrow(calls_, random);
    } else {
        buildPumpkin(random);
    }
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
        // Keeps the overshoot: 1030 ms into a 1000 ms clip becomes 30 ms into the next.
        time_ -= model.animationDuration();
        ++position_;
        if (position_ > length_ - 1) {
            time_ = 0.0f;
            rebuild(random);
        } else {
            model.selectAnimation(entries_[static_cast<std::size_t>(position_)].animation);
        }
    }
    Entry& current = entries_[static_cast<std::size_t>(position_)];
    model.selectAnimation(current.animation);
    model.setAnimationTime(time_);
    // For a moment of 3000 the call goes out at clip times strictly between 3000 and 3050.
    if (crow_ && current.soundTime != kNoSoundTime && current.soundTime > time_ - kCallWindowMs &&
        current.soundTime < time_) {
        if (call) {
            call(current.sound);
        }
        // Spent even when no call is set; the entry stays silent until the next rebuild.
        current.soundTime = kNoSoundTime;
    }
}

}  // namespace scene
