#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gfx/texture_loader.hpp"

namespace render {

// Pictures made ready for textures on worker threads, handed back in the order they were asked
// for. The caller asks and takes on one thread (the device's); the workers decode, scale, build
// the mip chains and pack the levels. At most `aheadLimit` pictures are being prepared or wait to
// be taken at a time, so the memory they hold stays bounded however many are asked for.
class TexturePreparation {
  public:
    // What one worker does with a job's bytes.
    using Prepare = std::function<gfx::PreparedTexture(const std::vector<std::uint8_t>& bytes)>;

    // Receives a finished job: its tag, its result and the bytes it was made from.
    using Take = std::function<void(std::int32_t tag, const gfx::PreparedTexture& prepared,
                                    const std::vector<std::uint8_t>& bytes)>;

    // `workers` 0: one for each processor this process may run on.
    explicit TexturePreparation(std::size_t workers = 0, std::size_t aheadLimit = 0);
    ~TexturePreparation();
    TexturePreparation(const TexturePreparation&) = delete;
    TexturePreparation& operator=(const TexturePreparation&) = delete;

    // Queues a job; `tag` comes back with its result.
    void submit(std::int32_t tag, std::vector<std::uint8_t> bytes, Prepare prepare);

    // Hands the finished jobs at the head of the queue to `take`, in order, without waiting.
    void takeReady(const Take& take);
    // Waits for every job and hands each to `take`, in order.
    void takeAll(const Take& take);

    bool empty() const { return jobs_.empty(); }
    std::size_t workerCount() const { return workers_.size(); }

  private:
    struct Job {
        std::int32_t tag = -1;
        std::vector<std::uint8_t> bytes;
        Prepare prepare;
        gfx::PreparedTexture result;
        bool done = false;
    };

    void work();
    void take(bool wait, const Take& take);

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    std::deque<std::unique_ptr<Job>> jobs_;  // in the order asked for; the head is taken first
    std::size_t started_ = 0;                // jobs at the head that a worker has taken up
    std::size_t aheadLimit_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The processors this process may run on (its affinity mask), at least 1.
std::size_t usableProcessors();

}  // namespace render
