#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "media/resources.hpp"

namespace media {

// Unpacks the entries of an archive that is not solid on worker threads, ahead of the loaders
// that will ask for them one by one: each entry stands alone there, so they unpack side by side.
// What a loader gets is what extracting the entry itself would give, bytes and result alike. The
// unpacked entries held and not yet asked for stay within a byte budget; an entry asked for
// before a worker reached it is unpacked by the one who asks.
class ArchivePrefetch {
  public:
    // `workers` 0: one for each processor this process may run on, at most 8. Solid or encrypted
    // archives are not prefetched (active() is false).
    ArchivePrefetch(const ResourceView& view, std::size_t budgetBytes, std::size_t workers = 0);
    ~ArchivePrefetch();
    ArchivePrefetch(const ArchivePrefetch&) = delete;
    ArchivePrefetch& operator=(const ArchivePrefetch&) = delete;

    bool active() const { return !workers_.empty(); }
    bool covers(const ResourceView& view) const { return view.data == data_ && view.size == size_; }

    // The prefetched result of the first entry matching `path`, as MediaArchive::extract gives it;
    // false when there is none (not started yet, already taken, no such entry): extract it then.
    bool take(std::string_view path, std::vector<std::uint8_t>& out, std::uint32_t& size, int& result);

  private:
    enum class State { Waiting, Working, Done, Taken };
    struct Slot {
        std::string name;
        std::uint32_t unpackedSize = 0;
        State state = State::Waiting;
        std::vector<std::uint8_t> bytes;
        std::uint32_t size = 0;
        int result = 0;
    };

    void work();

    const std::uint8_t* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::size_t budget_ = 0;
    std::size_t held_ = 0;  // bytes of the entries being unpacked or done and not taken
    std::size_t next_ = 0;  // the first place in order_ no worker has looked at
    bool stopping_ = false;
    std::vector<Slot> slots_;         // in the archive's order, as extracting finds them
    std::vector<std::size_t> order_;  // the order the workers unpack the slots in
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};

}  // namespace media
