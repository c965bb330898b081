// Extracting one big compressed entry, window clearing and CRC-32 check included, against zlib
// inflating and checking the same bytes deflated at level 9. The corpus is gathered the same way
// on every run: project sources, system headers, programs, icons and libraries, in sorted order.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/crc32.hpp"
#include "media/media_archive.hpp"
#include "rar_packer.hpp"

namespace {

namespace fs = std::filesystem;

// Builds one block of bytes, packs it once as an archive entry and once as a zlib stream, then
// times unpacking both. The first benchmark to run builds the corpus ahead of its timed loop, and
// both share it afterwards. They report throughput over the same unpacked size, so their speeds
// can be compared directly. The reporter picks those speeds out of the finished runs and prints
// their ratio once the runs are over.
constexpr const char* kEntryName = "Bench\\corpus.bin";

struct Source {
    fs::path root;
    std::vector<std::string> extensions;  // empty: any regular file
    // Upper limit in bytes on what this root adds; the file that reaches it is cut short.
    std::size_t quota;
    // A file larger than this is left out whole, not truncated.
    std::size_t maxFile;
};

// Appends files under `source.root`, sorted by path, until its quota is reached.
void gather(const Source& source, std::vector<std::uint8_t>& out) {
    // The error_code overloads keep filesystem failures from throwing, so a missing root simply
    // adds nothing.
    std::error_code ec;
    if (!fs::is_directory(source.root, ec)) {
        return;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(source.root, fs::directory_options::skip_permission_denied, ec),
         end;
         it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        // is_regular_file follows links, so links need their own test; otherwise a file could
        // enter twice under two names.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) {
            continue;
        }
        // On failure file_size returns the largest value and sets ec, which is why ec is tested
        // first below.
        const std::size_t size = static_cast<std::size_t>(it->file_size(ec));
        if (ec || size == 0 || size > source.maxFile) {
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!source.extensions.empty() &&
            std::find(source.extensions.begin(), source.extensions.end(), ext) == source.extensions.end()) {
            continue;
        }
        files.push_back(it->path());
    }
    // Directory order is unspecified, and the quota makes the order decide which files get in.
    std::sort(files.begin(), files.end());
    std::size_t taken = 0;
    for (const fs::path& f : files) {
        if (taken >= source.quota) {
            break;
        }
        std::ifstream in(f, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        // With a quota of 1048576 and 1000000 bytes taken, a 60000-byte file gives just its first
        // 48576. A file that cannot be opened gives zero bytes and the loop moves on.
        const std::size_t n = std::min(bytes.size(), source.quota - taken);
        out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        taken += n;
    }
}

struct Corpus {
    std::vector<std::uint8_t> data;
    std::uint32_t crc = 0;
    std::vector<std::uint8_t> archive;
    std::vector<std::uint8_t> deflated;
};

Corpus makeCorpus() {
    Corpus c;
    constexpr std::size_t MB = 1 << 20;
    const fs::path root = GRAVEMOOR_SOURCE_DIR;
    const Source sources[] = {
        {root / "src", {".cpp", ".hpp"}, 1 * MB, MB},
        {root / "tools", {".cpp", ".hpp"}, MB / 2, MB},
        {"/usr/include", {".h"}, 5 * MB / 2, MB},
        {"/usr/bin", {}, 5 * MB / 2, MB / 2},
        {"/usr/share/icons", {".png", ".svg"}, 3 * MB / 2, MB / 4},
    };
    for (const Source& s : sources) {
        gather(s, c.data);
    }
    // The quotas above add up to 8 MB, so this top-up always runs and asks for at least 1 MB, or
    // more where a source fell short.
    if (c.data.size() < 9 * MB) {
        gather({"/usr/lib/x86_64-linux-gnu", {}, 9 * MB - c.data.size(), MB}, c.data);
    }
    c.crc = media::crc32Of(c.data.data(), c.data.size());

    packer::PackEntry entry;
    entry.name = kEntryName;
    entry.data = c.data;
    c.archive = packer::packArchive({entry}, packer::PackOptions{});

    // compress2 reads bound as the buffer's capacity and overwrites it with the length produced,
    // hence the second resize.
    uLongf bound = compressBound(static_cast<uLong>(c.data.size()));
    c.deflated.resize(bound);
    if (compress2(c.deflated.data(), &bound, c.data.data(), static_cast<uLong>(c.data.size()), 9) != Z_OK) {
        // Left empty, the stream cannot reach Z_STREAM_END, so the zlib benchmark reports an error
        // instead of a speed.
        c.deflated.clear();
    } else {
        c.deflated.resize(bound);
    }
    std::fprintf(stderr, "corpus %zu bytes; archive %zu bytes (%.1f%%); deflate -9 %zu bytes (%.1f%%)\n",
                 c.data.size(), c.archive.size(), 100.0 * c.archive.size() / c.data.size(), c.deflated.size(),
                 100.0 * c.deflated.size() / c.data.size());
    return c;
}

const Corpus& corpus() {
    static const Corpus c = makeCorpus();
    return c;
}

void BM_ExtractEntry(benchmark::State& state) {
    const Corpus& c = corpus();
    media::ResourceView view{c.archive.data(), static_cast<std::uint32_t>(c.archive.size()), 0};
    for (auto _ : state) {
        // A new vector per iteration puts the output allocation inside the timing, as in the zlib
        // loop.
        std::vector<std::uint8_t> out;
        std::uint32_t size = 0;
        if (media::mediaArchive().extract(out, size, kEntryName, view, nullptr) != 1 ||
            size != c.data.size()) {
            state.SkipWithError("extraction failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Yields the bytes_per_second counter that RatioReporter looks up.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.data.size()));
}

void BM_ZlibInflateCrc(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        std::vector<std::uint8_t> out(c.data.size());
        // Zeroed fields make inflateInit use zlib's default allocators.
        z_stream z{};
        inflateInit(&z);
        z.next_in = const_cast<Bytef*>(c.deflated.data());
        z.avail_in = static_cast<uInt>(c.deflated.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // Z_FINISH inflates the whole stream in one call, which works because out already has the
        // full unpacked size.
        const int status = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        const uLong crc = crc32(0, out.data(), static_cast<uInt>(out.size()));
        if (status != Z_STREAM_END || crc != c.crc) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.data.size()));
}

BENCHMARK(BM_ExtractEntry)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ZlibInflateCrc)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The console report, plus the ratio of the two speeds at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end() || r.error_occurred) {
                continue;
            }
            const std::string name = r.benchmark_name();
            // A prefix test, since the reported name carries suffixes such as the minimum time.
            if (name.rfind("BM_ExtractEntry", 0) == 0) {
                decoder_ = it->second.value;
            } else if (name.rfind("BM_ZlibInflateCrc", 0) == 0) {
                zlib_ = it->second.value;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A speed stays 0 if its benchmark failed or was filtered out, and then no ratio is
        // printed. A ratio above 1 means the archive reader was faster; MB here is 1e6 bytes, not
        // the 1 << 20 used for the corpus.
        if (decoder_ > 0 && zlib_ > 0) {
            std::printf("decoder %.1f MB/s, zlib %.1f MB/s, ratio %.2f\n", decoder_ / 1e6, zlib_ / 1e6,
                        decoder_ / zlib_);
        }
    }

  private:
    double decoder_ = 0;
    double zlib_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
