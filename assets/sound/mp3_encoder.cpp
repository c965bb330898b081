/*
 * Encodes mono samples to MP3 in memory with LAME: settings, conversion to 16 bits, encoding in
 * chunks, a flush, and last the finished tag over the first frame. The order matters, because
 * settings count only before lame_init_params and the tag is complete only after the flush. On
 * failure the result is false and out may already hold part of the stream.
 */
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "encoders.hpp"

namespace assets::sound {
namespace {

// Lets the unique_ptr close the encoder on every return path, including the early failures.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

bool encodeMp3(const Mono& signal, int bitRate, std::vector<std::uint8_t>& out) {
    out.clear();
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        return false;
    }
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), kRate);
    // Equal input and output rates keep LAME from choosing a lower rate and resampling.
    lame_set_out_samplerate(lame.get(), kRate);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), bitRate);
    lame_set_quality(lame.get(), 2);
    // The LAME tag frame tells decoders the encoder delay and padding, so the sound starts at once.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        return false;
    }
    std::vector<short> pcm(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // Clamping comes before the cast because samples beyond full scale would not fit a short:
        // 1.2 becomes 39320 and is held at 32767.
        pcm[i] = static_cast<short>(std::clamp(std::nearbyint(signal[i] * 32767.0f), -32768.0f, 32767.0f));
    }
    constexpr std::size_t kChunk = 8192;
    // LAME's stated worst case is 1.25 times the samples plus 7200 bytes, here 17440.
    std::vector<unsigned char> buffer(kChunk * 5 / 4 + 7200);
    for (std::size_t at = 0; at < pcm.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, pcm.size() - at);
        const int written = lame_encode_buffer(lame.get(), pcm.data() + at, nullptr, static_cast<int>(n),
                                               buffer.data(), static_cast<int>(buffer.size()));
        // Zero is a normal result, since LAME holds samples back until a frame is full; only
        // negative values are errors.
        if (written < 0) {
            return false;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // Brings out the samples still held back; without it the end of the sound would be missing.
    const int tail = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (tail < 0) {
        return false;
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
    // The first frame was a placeholder for the tag, which is only known now.
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    // Zero means there is no tag, and a size above the buffer means it was not copied. In both
    // cases the stream stays as encoded.
    if (tagSize > 0 && tagSize <= buffer.size() && tagSize <= out.size()) {
        std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(tagSize), out.begin());
    }
    return !out.empty();
}

}  // namespace assets::sound
