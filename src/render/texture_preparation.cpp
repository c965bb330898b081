/*
 * Runs picture jobs on worker threads and gives the results back through one queue. Workers claim
 * jobs from the front by advancing started_, run them unlocked and mark them done; the taking
 * thread pops only the head, so a slow head holds back finished jobs behind it. The mutex guards
 * the queue, the count and the done flags.
 */
#include "render/texture_preparation.hpp"

#include <sched.h>

#include <algorithm>

#include "platform/worker_priority.hpp"

namespace render {

std::size_t usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

TexturePreparation::TexturePreparation(std::size_t workers, std::size_t aheadLimit) {
    if (workers == 0) {
        workers = std::min<std::size_t>(usableProcessors(), 8);
    }
    // With 8 workers, a limit of 0 becomes 9 and a limit of 2 is raised to 8, so the limit alone
    // never leaves a worker idle.
    aheadLimit_ = aheadLimit == 0 ? workers + 1 : std::max(aheadLimit, workers);
    workers_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

TexturePreparation::~TexturePreparation() {
    {
        const std::lock_guard lock(mutex_);
        // Unclaimed jobs are dropped, while a job already running is finished before its thread
        // joins.
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
    }
}

void TexturePreparation::submit(std::int32_t tag, std::vector<std::uint8_t> bytes, Prepare prepare) {
    auto job = std::make_unique<Job>();
    job->tag = tag;
    job->bytes = std::move(bytes);
    job->prepare = std::move(prepare);
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    workAvailable_.notify_one();
}

void TexturePreparation::work() {
    platform::yieldToMainThread();
    std::unique_lock lock(mutex_);
    for (;;) {
        // Only the first aheadLimit_ jobs of the queue may be worked on: the ones behind wait until
        // the head is taken, which bounds the prepared pictures held at once.
        workAvailable_.wait(
            lock, [this] { return stopping_ || (started_ < jobs_.size() && started_ < aheadLimit_); });
        if (stopping_) {
            return;
        }
        // The reference outlives the unlock because the queue holds pointers, and a job is popped
        // only once it is done.
        Job& job = *jobs_[started_];
        ++started_;
        lock.unlock();
        gfx::PreparedTexture result = job.prepare(job.bytes);
        lock.lock();
        job.result = std::move(result);
        job.done = true;
        jobDone_.notify_all();
    }
}

void TexturePreparation::take(bool wait, const Take& take) {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            if (jobs_.empty()) {
                return;
            }
            if (wait) {
                jobDone_.wait(lock, [this] { return jobs_.front()->done; });
            } else if (!jobs_.front()->done) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Indices shift with the pop: with three jobs claimed, started_ goes from 3 to 2 and
            // still names the first unclaimed one.
            --started_;
        }
        // The pop brings one more job within the limit, so one worker is woken. The callback runs
        // unlocked and does not hold the workers up.
        workAvailable_.notify_one();
        take(job->tag, job->result, job->bytes);
    }
}

void TexturePreparation::takeReady(const Take& take) {
    this->take(false, take);
}

void TexturePreparation::takeAll(const Take& take) {
    this->take(true, take);
}

}  // namespace render
