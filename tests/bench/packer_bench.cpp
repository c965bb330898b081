// Packing speed and packed size of the version-20 compressor on data shaped like the saver's
// media, beside zlib's best for the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "rar_packer.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Entropy-coded media (JPEG, Ogg Vorbis, MP3) look like noise to an LZ coder.
Bytes codedMedia(std::size_t size) {
    // The fixed seed matters: this generator's sequence is laid down by the C++ standard, so every
    // run packs the same bytes and packed sizes can be compared.
    std::mt19937 random(1);
    Bytes out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(random() >> 24);
    }
    // Markers and headers recur every few kilobytes.
    for (std::size_t at = 0; at + 16 < size; at += 4096) {
        // The header contains zero bytes, so it is copied by its length of 16 and not as a string.
        // The loop condition keeps the copy inside the buffer; 1536 KiB receive 384 of them.
        std::memcpy(&out[at], "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01", 16);
    }
    return out;
}

// Appends the four bytes of the float as they lie in memory, in the byte order of the machine.
void putFloat(Bytes& out, float value) {
    std::uint8_t b[4];
    std::memcpy(b, &value, 4);
    out.insert(out.end(), b, b + 4);
}

// A mesh: a grid of positions, normals and texture coordinates, then its triangle indices.
Bytes mesh(std::size_t size) {
    // One full round is 128 * 128 vertices of 32 bytes, 524 288 in all, followed by 196 608 bytes
    // of indices. For 1 MiB the second round therefore stops after 80 rows of vertices.
    Bytes out;
    const int side = 128;
    while (out.size() < size) {
        // The size is checked once per row, so a round can overshoot by up to a row of 4096 bytes;
        // the final resize cuts that off.
        for (int z = 0; z < side && out.size() < size; ++z) {
            for (int x = 0; x < side; ++x) {
                const float h = 20.0f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
                putFloat(out, x * 8.0f - 512.0f);
                putFloat(out, h);
                putFloat(out, z * 8.0f - 512.0f);
                putFloat(out, 0.0f);
                putFloat(out, 1.0f);
                putFloat(out, 0.0f);
                putFloat(out, x / float(side));
                putFloat(out, z / float(side));
            }
        }
        for (int i = 0; i < side * side && out.size() < size; ++i) {
            // Two triangles per grid point, sharing the edge between i + 1 and i + 128. The
            // largest index, 16 383 + 129 = 16 512, fits in 16 bits, and it is stored low byte
            // first.
            for (int k : {0, 1, side, 1, side + 1, side}) {
                const auto index = static_cast<std::uint16_t>(i + k);
                out.push_back(static_cast<std::uint8_t>(index));
                out.push_back(static_cast<std::uint8_t>(index >> 8));
            }
        }
    }
    out.resize(size);
    return out;
}

// An uncompressed 24-bit picture (TGA): smooth shading with a little noise.
Bytes picture(std::size_t size) {
    std::mt19937 random(2);
    Bytes out;
    for (int y = 0; out.size() < size; ++y) {
        for (int x = 0; x < 512; ++x) {
            // The same noise goes into the first two channels and none into the third. With x =
            // 300, y = 100 and noise 3 the pixel is 103, 53, 80.
            const int noise = static_cast<int>(random() % 5);
            out.push_back(static_cast<std::uint8_t>((x / 3 + noise) & 0xFF));
            out.push_back(static_cast<std::uint8_t>((y / 2 + noise) & 0xFF));
            out.push_back(static_cast<std::uint8_t>(((x + y) / 5) & 0xFF));
        }
    }
    // Rows are 1536 bytes, so 768 KiB is exactly 512 of them, while 1 MiB ends in the middle of a
    // row and is trimmed here.
    out.resize(size);
    return out;
}

// Tracks, maps and text: words and numbers in lines.
Bytes text(std::size_t size) {
    static const char* const kWords[] = {"camera", "track",    "point",   "speed", "moon",    "fog",
                                         "0.25",   "-693.5",   "lantern", "crow",  "pumpkin", "1",
                                         "2",      "skeleton", "\r\n",    "="};
    std::mt19937 random(3);
    Bytes out;
    while (out.size() < size) {
        // The modulus follows the table's length, so words can be added freely, though doing so
        // changes the generated text and its packed size.
        const std::string word = kWords[random() % std::size(kWords)];
        out.insert(out.end(), word.begin(), word.end());
        out.push_back(' ');
    }
    out.resize(size);
    return out;
}

// Joins the four kinds into one block of 3.5 MiB, built on first use and then kept. Callers get a
// reference to it, not a copy.
const Bytes& mixed() {
    static const Bytes data = [] {
        Bytes all;
        for (const Bytes& part :
             {codedMedia(1536 * 1024), mesh(1024 * 1024), picture(768 * 1024), text(256 * 1024)}) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return data;
}

std::size_t zlibBest(const Bytes& data) {
    // compressBound() gives the worst-case size, so the output always has room. The variable is
    // the capacity going in and the packed length coming out.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    return size;
}

void report(benchmark::State& state, const Bytes& data) {
    std::size_t packed = 0;
    for (auto _ : state) {
        // Only the size is kept, and DoNotOptimize stops the compiler from dropping work whose
        // result would otherwise look unused.
        packed = packer::compress20(data).size();
        benchmark::DoNotOptimize(packed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["bytes"] = static_cast<double>(data.size());
    state.counters["packed"] = static_cast<double>(packed);
    // zlib runs after the loop, so its time is not counted; it supplies a size to compare with and
    // no speed.
    state.counters["zlib9"] = static_cast<double>(zlibBest(data));
}

void BM_CompressMixedMedia(benchmark::State& state) {
    // The data are built while the argument is evaluated, before report() starts timing.
    report(state, mixed());
}
BENCHMARK(BM_CompressMixedMedia)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompressKind(benchmark::State& state) {
    // All four blocks are made on the first call, outside the timed loop. The order must agree
    // with kNames and with the range 0 to 3 registered below, so a new kind needs a change in all
    // three places.
    static const Bytes kinds[] = {codedMedia(1 << 20), mesh(1 << 20), picture(1 << 20), text(1 << 20)};
    static const char* const kNames[] = {"coded media", "mesh", "picture", "text"};
    state.SetLabel(kNames[state.range(0)]);
    report(state, kinds[state.range(0)]);
}
BENCHMARK(BM_CompressKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference file of the original archiver's tests, when the shared data are there.
void BM_CompressEtalon(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::path(GRAVEMOOR_TESTDATA_DIR) / "rar" / "etalon.bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.SkipWithError("no etalon.bin in the shared test data");
        return;
    }
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function instead of a vector.
    const Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    report(state, data);
}
BENCHMARK(BM_CompressEtalon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
