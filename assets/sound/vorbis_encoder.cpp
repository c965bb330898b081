/*
 * Encodes float samples into a complete Ogg Vorbis file in memory. Three header packets come
 * first, then the audio goes in by chunks; after each chunk drain moves finished blocks through
 * analysis and rate control into packets, and packets into pages appended to out. An empty write
 * then marks the end, and a last drain and flush bring out what is still held.
 */
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "encoders.hpp"

namespace assets::sound {
namespace {

// Any fixed number will do: libsndfile and oggenc pick a random one, which makes every file differ.
constexpr int kStreamSerial = 0x47524D52;

// The page points into memory owned by the stream, so its bytes are copied before the next libogg
// call.
void appendPage(const ogg_page& page, std::vector<std::uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool encodeVorbis(const Stereo& signal, int channels, float quality, std::vector<std::uint8_t>& out) {
    // Earlier contents are dropped even when the call then fails.
    out.clear();
    if (channels != 1 && channels != 2) {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kRate, quality) != 0) {
        // The info struct needs clearing even when the setup fails.
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Gravemoor");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(page, out);
    }

    auto drain = [&] {
        // One chunk may complete no block or several, hence the loops at each stage.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // pageout gives a page once enough data has gathered; flush would force out small
                // pages and add overhead.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(page, out);
                }
            }
        }
    };

    constexpr std::size_t kChunk = 4096;
    const std::size_t frames = signal.frames();
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        // The library lends this buffer, one array per channel; it must be filled before
        // vorbis_analysis_wrote reports the count.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            buffer[0][i] = signal.left[at + i];
            if (channels == 2) {
                buffer[1][i] = signal.right[at + i];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Writing zero frames tells the encoder that the input is over, so it releases its last blocks
    // and marks the final packet.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(page, out);
    }

    // Torn down in reverse order of setup: the block refers to dsp and dsp to info, so info goes
    // last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return !out.empty();
}

}  // namespace assets::sound
