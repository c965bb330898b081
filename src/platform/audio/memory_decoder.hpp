#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// Decodes a compressed sound file (Ogg Vorbis, MP3, WAV, ...) held in memory. The bytes are read
// where they lie and must outlive the decoder.
class MemoryDecoder {
  public:
    MemoryDecoder();
    ~MemoryDecoder();
    MemoryDecoder(const MemoryDecoder&) = delete;
    MemoryDecoder& operator=(const MemoryDecoder&) = delete;

    // False when the bytes are not a sound file the decoder reads.
    bool open(const void* data, std::size_t length);
    void close();
    bool isOpen() const;

    int channels() const { return channels_; }
    int rate() const { return rate_; }

    // Reads up to `frames` interleaved frames as 16-bit samples (clamped, never wrapped); returns the
    // number read, 0 at the end or on a decoding error.
    std::size_t read(std::int16_t* out, std::size_t frames);
    // Back to the first frame.
    bool rewind();

  private:
    struct State;
    std::unique_ptr<State> state_;
    int channels_ = 0;
    int rate_ = 0;
};

struct DecodedSound {
    std::vector<std::int16_t> mono;  // every channel mixed down to one
    int rate = 0;
};

// Decodes a whole file into one mono channel; false (and nothing in `out`) on any failure.
bool decodeToMono(const void* data, std::size_t length, DecodedSound& out);

}  // namespace audio
