/*
 * One worker thread extracts and parses the listed meshes in order, and the caller collects them
 * in the same order. mutex_ guards the items, next_ and stopping_, while the slow extraction and
 * parsing run without it; done_ wakes a take() that waits. start() calls stop() first, so the old
 * worker has ended before the list is replaced.
 */
#include "scene/mesh_read_ahead.hpp"

#include <utility>

#include "model/emd_parser.hpp"
#include "platform/worker_priority.hpp"

namespace scene {

MeshReadAhead::~MeshReadAhead() {
    stop();
}

void MeshReadAhead::start(std::vector<std::string> paths, Extract extract) {
    stop();
    {
        const std::lock_guard lock(mutex_);
        items_.clear();
        for (std::string& p : paths) {
            Item item;
            item.path = std::move(p);
            items_.push_back(std::move(item));
        }
        next_ = 0;
        stopping_ = false;
    }
    if (!items_.empty()) {
        thread_ = std::thread([this, extract = std::move(extract)] { work(extract); });
    }
}

void MeshReadAhead::work(Extract extract) {
    platform::yieldToMainThread();
    for (std::size_t i = 0;; ++i) {
        std::string path;
        {
            const std::lock_guard lock(mutex_);
            if (stopping_ || i >= items_.size()) {
                return;
            }
            path = items_[i].path;
        }
        std::vector<std::uint8_t> bytes;
        const bool extracted = extract(path, bytes);
        model::MeshData mesh;
        const bool parsed = extracted && model::parseEmd(bytes, mesh);
        // The image goes before the mesh is handed on: the village's is 14 MB.
        std::vector<std::uint8_t>().swap(bytes);
        {
            const std::lock_guard lock(mutex_);
            Item& item = items_[i];
            item.extracted = extracted;
            item.parsed = parsed;
            item.mesh = std::move(mesh);
            item.done = true;
        }
        done_.notify_all();
    }
}

bool MeshReadAhead::take(std::string_view path, bool& extracted, model::MeshData& mesh, bool& parsed) {
    std::unique_lock lock(mutex_);
    // A path that is not next leaves next_ where it is, so a later call for the expected mesh
    // still succeeds.
    if (!thread_.joinable() || next_ >= items_.size() || items_[next_].path != path) {
        return false;
    }
    Item& item = items_[next_];
    // wait() gives up the mutex while it sleeps; the worker needs it to store the result.
    done_.wait(lock, [&] { return item.done; });
    ++next_;
    extracted = item.extracted;
    parsed = item.parsed;
    mesh = std::move(item.mesh);
    item.mesh = model::MeshData{};
    return true;
}

void MeshReadAhead::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Joined with the mutex released: the worker locks it to store its mesh and to see stopping_,
    // so holding it here would deadlock. A mesh under way is finished first.
    if (thread_.joinable()) {
        thread_.join();
    }
    const std::lock_guard lock(mutex_);
    items_.clear();
    next_ = 0;
}

}  // namespace scene
