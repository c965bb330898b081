/*
 * Unpacks archive entries ahead of use on worker threads, so that a later take can hand over
 * finished bytes. Each slot goes from Waiting through Working and Done to Taken, or straight from
 * Waiting to Taken when the caller gets there first. One mutex guards the slots, the position in
 * the order and the count of held bytes, and one condition variable announces each finished or
 * collected entry.
 */
#include "media/archive_prefetch.hpp"

#include <sched.h>

#include <algorithm>

#include "media/archive_format.hpp"
#include "media/media_archive.hpp"
#include "platform/worker_priority.hpp"

namespace media {

namespace {

std::size_t usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&set));
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

ArchivePrefetch::ArchivePrefetch(const ResourceView& view, std::size_t budgetBytes, std::size_t workers)
    : data_(view.data), size_(view.size), budget_(budgetBytes) {
    const std::vector<ArchiveEntryInfo> entries = listEntries(view);
    for (const ArchiveEntryInfo& e : entries) {
        if ((e.flags & (archive::kEntrySolid | archive::kEntryEncrypted)) != 0) {
            // Leaves no slots and no workers, so every take returns false and the caller unpacks
            // for itself.
            return;  // each entry must stand alone
        }
    }
    bool solid = false;
    if (entries.empty() || !readArchiveSolid(view, solid) || solid) {
        return;
    }
    for (const ArchiveEntryInfo& e : entries) {
        Slot s;
        s.name = e.name;
        s.unpackedSize = e.unpackedSize;
        slots_.push_back(std::move(s));
    }
    // The largest entry takes longest to unpack: started first, it is no longer the last to be
    // ready. The others follow in the archive's order.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        order_.push_back(i);
    }
    const auto largest = std::max_element(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return slots_[a].unpackedSize < slots_[b].unpackedSize;
    });
    // Sizes 10, 30, 50, 40 give the order 2, 0, 1, 3. The list is not empty here, so largest + 1
    // is a valid end.
    std::rotate(order_.begin(), largest, largest + 1);
    if (workers == 0) {
        workers = std::min<std::size_t>(usableProcessors(), 8);
    }
    // The threads start last because they read slots_ and order_ at once; neither changes length
    // afterwards, so references to slots stay valid.
    for (std::size_t i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

ArchivePrefetch::~ArchivePrefetch() {
    {
        // Setting the flag under the lock keeps a worker from missing it between its check and its
        // wait. A worker in the middle of an entry finishes that entry before it stops.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
    }
}

void ArchivePrefetch::work() {
    platform::yieldToMainThread();
    MediaArchive reader;
    std::unique_lock lock(mutex_);
    for (;;) {
        while (next_ < order_.size() && slots_[order_[next_]].state != State::Waiting) {
            ++next_;
        }
        if (stopping_ || next_ >= order_.size()) {
            return;
        }
        Slot& slot = slots_[order_[next_]];
        // One entry larger than the whole budget still goes when nothing else is held.
        if (held_ > 0 && held_ + slot.unpackedSize > budget_) {
            // With a budget of 100 and 70 held, an entry of 40 waits here. After waking, the loop
            // starts over, since the entry may have been taken or the position moved on.
            changed_.wait(lock);
            continue;
        }
        ++next_;
        slot.state = State::Working;
        // The size is charged before the unlock, so other workers count it while this one unpacks.
        // take subtracts the same listed size.
        held_ += slot.unpackedSize;
        const std::string name = slot.name;
        lock.unlock();
        ResourceView view{data_, size_, 0};
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
        const int result = reader.extract(bytes, size, name, view, nullptr);
        lock.lock();
        slot.bytes = std::move(bytes);
        slot.size = size;
        slot.result = result;
        slot.state = State::Done;
        changed_.notify_all();
    }
}

bool ArchivePrefetch::take(std::string_view path, std::vector<std::uint8_t>& out, std::uint32_t& size,
                           int& result) {
    std::unique_lock lock(mutex_);
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const Slot& s) { return entryNameMatches(s.name, path); });
    if (it == slots_.end()) {
        return false;
    }
    Slot& slot = *it;
    // Waiting for a worker here could hang: it may itself be held up by the budget, which only
    // take frees.
    if (slot.state == State::Waiting) {
        slot.state = State::Taken;  // no worker will start it now; the caller unpacks it
        return false;
    }
    if (slot.state == State::Taken) {
        return false;
    }
    // The slot is Working or Done, so its worker has passed the budget check and will finish. A
    // true return can still carry a failed result.
    changed_.wait(lock, [&] { return slot.state == State::Done; });
    out = std::move(slot.bytes);
    size = slot.size;
    result = slot.result;
    slot.bytes = {};
    slot.state = State::Taken;
    held_ -= slot.unpackedSize;
    changed_.notify_all();
    return true;
}

}  // namespace media
