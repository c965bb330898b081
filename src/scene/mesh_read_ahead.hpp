#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/mesh_data.hpp"

namespace scene {

// Unpacks and parses meshes on a thread of its own, in the order given, while the scene loads
// what comes before them: the village's mesh is the largest piece of the start, and parsing it
// needs nothing of the device. The meshes are handed out in that order, on the scene's thread,
// where only their buffers are made.
class MeshReadAhead {
  public:
    // Gets an archive entry's bytes; false when it is missing or does not unpack. Called on the
    // read-ahead's thread.
    using Extract = std::function<bool(std::string_view path, std::vector<std::uint8_t>& out)>;

    MeshReadAhead() = default;
    ~MeshReadAhead();
    MeshReadAhead(const MeshReadAhead&) = delete;
    MeshReadAhead& operator=(const MeshReadAhead&) = delete;

    // Starts reading `paths` ahead; what was read ahead before and not taken is let go.
    void start(std::vector<std::string> paths, Extract extract);
    // The mesh read ahead for `path`, waiting for it if it is under way: `extracted` false when
    // the entry could not be had, `parsed` false when it is no mesh. False when `path` is not the
    // next one read ahead (or nothing is): the caller then reads it itself.
    bool take(std::string_view path, bool& extracted, model::MeshData& mesh, bool& parsed);
    // Waits for the thread and lets go of what was not taken.
    void stop();
    // Started and not stopped.
    bool active() const { return thread_.joinable(); }

  private:
    struct Item {
        std::string path;
        bool done = false;
        bool extracted = false;
        bool parsed = false;
        model::MeshData mesh;
    };

    void work(Extract extract);

    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Item> items_;
    std::size_t next_ = 0;  // the first item not taken
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace scene
