// Start-up: from starting the process to its first presented frame after loading, for the saver
// (gravemoor --benchmark, offscreen) and for the bare SDL + GL program that only clears and
// presents (bench_bare_start, on SDL's offscreen driver), run in turns in one benchmark. Each
// prints "first-frame" once its frame is done; the time counts from the spawn to that line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. timeToFirstFrame copies the list for each child
// and adds the extra settings to the copy, so the benchmark's own environment stays as it was.
extern char** environ;

namespace {

// Milliseconds to the child's "first-frame" line, or a negative value when it never came.
double timeToFirstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and it drops the read end, which
    // only the parent uses. Its error output is discarded.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // posix_spawn takes arrays of pointers that end in null. The pointers lead into the strings of
    // argv and env, so both lists must be complete before this and stay untouched until the spawn.
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    // The clock starts after the lists are built, so that preparing them isn't counted.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its own write end. While it stayed open, read would never report the
    // end of the output, and the loops below would hang once the child had exited.
    close(out[1]);
    double ms = -1;
    if (spawned == 0) {
        std::string text;
        char buffer[256];
        ssize_t n = 0;
        // A read may end in the middle of the line, so the pieces are collected: "first-fr"
        // followed by "ame\n" is still found. The loop also stops when the output ends or a read
        // fails, and ms then stays -1.
        while (text.find("first-frame\n") == std::string::npos &&
               (n = read(out[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        if (text.find("first-frame\n") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        // The rest of the output is read and dropped, so the child can go on to its normal end
        // without blocking on a full pipe or writing to a closed one. After that waitpid collects
        // it, leaving no zombie behind. The exit status has no influence on the result.
        while (read(out[0], buffer, sizeof buffer) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_StartUpAgainstBareWindow(benchmark::State& state) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "gravemoor-bench-startup";
    std::filesystem::create_directories(scratch / "run");
    std::filesystem::create_directories(scratch / "config");
    // The XDG rules require the runtime directory to be accessible to its owner alone.
    std::filesystem::permissions(scratch / "run", std::filesystem::perms::owner_all);
    const std::vector<std::string> saverEnv = {"XDG_RUNTIME_DIR=" + (scratch / "run").string(),
                                               "XDG_CONFIG_HOME=" + (scratch / "config").string()};
    const std::vector<std::string> bareEnv = {"SDL_VIDEODRIVER=offscreen"};
    const std::vector<std::string> saver = {GRAVEMOOR_EXE, "--benchmark", "--mains", "--frames",
                                            "1",           "--size",      "800x600"};
    const std::vector<std::string> bare = {GRAVEMOOR_BARE_START};
    std::vector<double> saverMs;
    std::vector<double> bareMs;
    for (auto _ : state) {
        // An iteration lasts until both children have exited, so the library's own time is longer
        // than the start-ups. The counters carry the figures that matter, and a single failed
        // start ends the run without them.
        const double s = timeToFirstFrame(saver, saverEnv);
        const double b = timeToFirstFrame(bare, bareEnv);
        if (s < 0 || b < 0) {
            state.SkipWithError("a program did not show its first frame");
            return;
        }
        saverMs.push_back(s);
        bareMs.push_back(b);
    }
    const double s = median(saverMs);
    const double b = median(bareMs);
    state.counters["saver_ms"] = s;
    state.counters["bare_ms"] = b;
    // The difference of the two medians, not the median of the differences in each turn.
    state.counters["added_ms"] = s - b;
    state.counters["ratio"] = b > 0 ? s / b : 0;
}
BENCHMARK(BM_StartUpAgainstBareWindow)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
