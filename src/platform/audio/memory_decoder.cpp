/*
 * Lets libsndfile read a sound file straight from memory through callbacks that work on a
 * MemoryFile cursor. open() checks the format, read() decodes to float and converts to 16 bits,
 * and rewind() returns to the start. decodeToMono runs a decoder over a whole file and averages
 * the channels, for sounds that are kept decoded.
 */
#include "platform/audio/memory_decoder.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {
namespace {

struct MemoryFile {
    const std::uint8_t* data = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

sf_count_t fileLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = file->position;
            break;
        case SEEK_END:
            base = file->size;
            break;
        default:
            return -1;
    }
    const sf_count_t target = base + offset;
    // The end itself is a valid target; a refused seek leaves the position as it was.
    if (target < 0 || target > file->size) {
        return -1;
    }
    file->position = target;
    return target;
}

sf_count_t fileRead(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // Near the end the read comes up short: 100 bytes asked with 30 left gives 30, then 0.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size - file->position);
    if (n > 0) {
        std::memcpy(out, file->data + file->position, static_cast<std::size_t>(n));
        file->position += n;
    }
    return n;
}

sf_count_t fileWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t fileTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

std::int16_t toPcm16(float v) {
    // Full scale 1.0 becomes 32767; an overshoot of 1.2 would be about 39320, which the clamp
    // brings back to 32767.
    const float scaled = std::nearbyint(v * 32767.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

// libsndfile keeps the pointer to `file` and passes it to the callbacks, so this lives on the heap
// at a fixed address until sf_close.
struct MemoryDecoder::State {
    MemoryFile file;
    SF_VIRTUAL_IO io{fileLength, fileSeek, fileRead, fileWrite, fileTell};
    SNDFILE* handle = nullptr;
    std::vector<float> scratch;
};

MemoryDecoder::MemoryDecoder() = default;

MemoryDecoder::~MemoryDecoder() {
    close();
}

bool MemoryDecoder::open(const void* data, std::size_t length) {
    close();
    if (data == nullptr || length == 0) {
        return false;
    }
    state_ = std::make_unique<State>();
    state_->file.data = static_cast<const std::uint8_t*>(data);
    state_->file.size = static_cast<sf_count_t>(length);
    SF_INFO info{};
    state_->handle = sf_open_virtual(&state_->io, SFM_READ, &info, &state_->file);
    // At most 8 channels also bounds the sums in decodeToMono. close() copes with a null handle as
    // well as with an open one.
    if (state_->handle == nullptr || info.channels < 1 || info.channels > 8 || info.samplerate < 1000 ||
        info.samplerate > 192000) {
        close();
        return false;
    }
    channels_ = info.channels;
    rate_ = info.samplerate;
    return true;
}

void MemoryDecoder::close() {
    if (state_ && state_->handle != nullptr) {
        // Comes before the reset, while the cursor the handle points to still exists.
        sf_close(state_->handle);
    }
    state_.reset();
    channels_ = 0;
    rate_ = 0;
}

bool MemoryDecoder::isOpen() const {
    return state_ != nullptr && state_->handle != nullptr;
}

std::size_t MemoryDecoder::read(std::int16_t* out, std::size_t frames) {
    if (!isOpen() || frames == 0) {
        return 0;
    }
    // Decoding in float and converting here keeps overshooting codecs from wrapping around.
    auto& scratch = state_->scratch;
    // Sized in values, not frames: 4096 stereo frames need 8192 floats.
    scratch.resize(frames * static_cast<std::size_t>(channels_));
    const sf_count_t got = sf_readf_float(state_->handle, scratch.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) {
        return 0;
    }
    const std::size_t values = static_cast<std::size_t>(got) * static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < values; ++i) {
        out[i] = toPcm16(scratch[i]);
    }
    return static_cast<std::size_t>(got);
}

bool MemoryDecoder::rewind() {
    if (!isOpen()) {
        return false;
    }
    if (sf_seek(state_->handle, 0, SEEK_SET) == 0) {
        return true;
    }
    // Some codecs cannot seek: start the file over instead.
    const MemoryFile file = state_->file;
    // open() destroys state_ first, so pointer and size must come from the copy.
    return open(file.data, static_cast<std::size_t>(file.size));
}

bool decodeToMono(const void* data, std::size_t length, DecodedSound& out) {
    out = DecodedSound{};
    MemoryDecoder decoder;
    if (!decoder.open(data, length)) {
        return false;
    }
    const auto channels = static_cast<std::size_t>(decoder.channels());
    constexpr std::size_t kChunk = 4096;
    std::vector<std::int16_t> chunk(kChunk * channels);
    std::vector<std::int16_t> mono;
    for (;;) {
        const std::size_t got = decoder.read(chunk.data(), kChunk);
        if (got == 0) {
            break;
        }
        for (std::size_t f = 0; f < got; ++f) {
            int sum = 0;
            for (std::size_t c = 0; c < channels; ++c) {
                sum += chunk[f * channels + c];
            }
            // The mean cannot leave the 16-bit range; 100 and 301 give 200, as the division drops
            // the fraction.
            mono.push_back(static_cast<std::int16_t>(sum / static_cast<int>(channels)));
        }
    }
    // A file that opens but yields no frame counts as a failure, and `out` stays empty.
    if (mono.empty()) {
        return false;
    }
    out.mono = std::move(mono);
    out.rate = decoder.rate();
    return true;
}

}  // namespace audio
