#include "media/unpacker20.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "media/lz20_tables.hpp"

namespace media {
namespace {

using lz20::kDistanceBase;
using lz20::kDistanceBits;
using lz20::kLengthBase;
using lz20::kLengthBits;
using lz20::kShortBase;
using lz20::kShortBits;

// Checks that each base starts right where the range of the one before it ends, that is at base +
// 2^bits, so a wrong table entry stops the build.
template <typename Base, typename Bits>
constexpr bool basesFollowBits(const Base& base, const Bits& bits) {
    for (std::size_t i = 0; i + 1 < base.size(); ++i) {
        if (base[i + 1] != base[i] + (1u << bits[i])) {
            return false;
        }
    }
    return true;
}
static_assert(basesFollowBits(kLengthBase, kLengthBits));
static_assert(basesFollowBits(kDistanceBase, kDistanceBits));
static_assert(basesFollowBits(kShortBase, kShortBits));
// The largest distance of slot 47, base + 1 + (2^bits - 1), is therefore exactly the window size.
static_assert(kDistanceBase[47] + (1u << kDistanceBits[47]) == kWindowSize);
// Audio tables use symbols 0 to 255 for deltas and 256 for new tables.
static_assert(DecodeTable::kMaxSymbols >= 257);

// Flushing this far ahead of the unflushed bytes keeps the longest match (260) off them.
constexpr std::uint32_t kFlushMargin = 270;

// Returns the 16 bits that start `bit` bits into byte `pos`. With bit at most 7, 23 of the 32
// loaded bits suffice. It reads four bytes from pos whatever is left, which is why the buffer has
// padding.
inline std::uint32_t peek16(const std::uint8_t* in, std::uint32_t pos, std::uint32_t bit) {
    std::uint32_t v;
    std::memcpy(&v, in + pos, sizeof v);
    return (__builtin_bswap32(v) << bit) >> 16;
}

// The next 64 bits from byte `pos`, most significant first.
inline std::uint64_t load64(const std::uint8_t* in, std::uint32_t pos) {
    std::uint64_t v;
    std::memcpy(&v, in + pos, sizeof v);
    return __builtin_bswap64(v);
}

// Keeps bit within 0..7: from bit 6, taking 5 gives 11, so pos moves on by one and bit becomes 3.
inline void consume(std::uint32_t& pos, std::uint32_t& bit, std::uint32_t n) {
    bit += n;
    pos += bit >> 3;
    bit &= 7;
}

// Copies `length` bytes from `distance` back, byte by byte in effect: an overlapping copy repeats
// what it has just written. Chunks are loaded before they are stored, and only ever read bytes
// that already hold their final value, so the wide copies give the byte-wise result.
inline void copyMatch(std::uint8_t* win, std::uint32_t& unp, std::uint32_t distance, std::uint32_t length) {
    const std::uint32_t src = (unp - distance) & kWindowMask;
    // The direct copies need both ranges to lie in the window without wrapping; otherwise the
    // masked loop at the end goes byte by byte.
    if (unp + length <= kWindowSize && src + length <= kWindowSize) {
        std::uint8_t* d = win + unp;
        const std::uint8_t* s = win + src;
        unp += length;
        if (s < d) {
            const std::size_t back = static_cast<std::size_t>(d - s);
            if (back >= 8 && length >= 8) {
                std::uint64_t chunk;
                // For length 13 this copies bytes 0 to 7, and the closing copy below then covers 5
                // to 12.
                for (std::uint32_t i = 0; i + 8 <= length; i += 8) {
                    std::memcpy(&chunk, s + i, 8);
                    std::memcpy(d + i, &chunk, 8);
                }
                // The last 8 bytes again, ending exactly at the end: their sources lie 8 or more
                // bytes back, all written by now.
                std::memcpy(&chunk, s + length - 8, 8);
                std::memcpy(d + length - 8, &chunk, 8);
                return;
            }
            // Two overlapping halves: length 6 copies bytes 0 to 3, then 2 to 5. With at least 4
            // bytes back and at most 8 to copy, the tail reads nothing beyond what the head has
            // written.
            if (back >= 4 && length >= 4 && length <= 8) {
                std::uint32_t head;
                std::uint32_t tail;
                std::memcpy(&head, s, 4);
                std::memcpy(d, &head, 4);
                std::memcpy(&tail, s + length - 4, 4);
                std::memcpy(d + length - 4, &tail, 4);
                return;
            }
            // At distance 1 the match repeats a single byte.
            if (back == 1) {
                std::memset(d, s[0], length);
                return;
            }
        } else if (s == d) {
            return;  // a distance of 0 or of the whole window leaves the bytes as they are
        }
        // Must run forwards: at distance 2 or 3 it reads bytes that it wrote a moment before.
        while (length-- > 0) {
            *d++ = *s++;
        }
        return;
    }
    while (length-- > 0) {
        win[unp] = win[(unp - distance) & kWindowMask];
        unp = (unp + 1) & kWindowMask;
    }
}

}  // namespace

Unpacker20::Unpacker20()
    : window_(std::make_unique_for_overwrite<std::uint8_t[]>(kWindowSize)),
      input_(std::make_unique_for_overwrite<std::uint8_t[]>(kInputSize + kInputPadding)) {
    // A first entry flagged solid continues from this: a cleared window, as for any new entry.
    resetState();
}

void Unpacker20::resetState() {
    audio_.fill(AudioChannelState{});
    channelDelta_ = 0;
    curChannel_ = 0;
    channels_ = 1;
    audioMode_ = false;
    oldDist_.fill(0);
    oldDistCounter_ = 0;
    lastDist_ = 0;
    lastLength_ = 0;
    // New code lengths are sent as differences from these, so a header that asks to keep the old
    // ones starts from zeros here.
    previousLengths_.fill(0);
    // decompress sets the flag before anything is written, so a window still zero from the last
    // clear is not cleared again.
    if (windowDirty_) {
        std::memset(window_.get(), 0, kWindowSize);
        windowDirty_ = false;
    }
    unpPos_ = 0;
    wrPos_ = 0;
}

// ---- bit input -------------------------------------------------------------------------------

void Unpacker20::startInput(std::span<const std::uint8_t> packed) {
    source_ = packed.data();
    sourceLeft_ = packed.size();
    std::uint8_t* in = input_.get();
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(sourceLeft_, kInputSize));
    if (n > 0) {
        std::memcpy(in, source_, n);
    }
    source_ += n;
    sourceLeft_ -= n;
    inTop_ = n;
    // Zeros behind the data make reads past the end give the same bits every time instead of
    // leftovers from an earlier entry.
    std::memset(in + n, 0, kInputSize + kInputPadding - n);
    inPos_ = 0;
    inBit_ = 0;
    updateGuard();
}

// Moves the last kInputKeep bytes to the front and fills up behind them. inPos_ must be at least
// kShift, or the subtraction below wraps; the callers' thresholds have to ensure that.
void Unpacker20::refillInput() {
    std::uint8_t* in = input_.get();
    constexpr std::uint32_t kShift = kInputSize - kInputKeep;
    std::memmove(in, in + kShift, kInputKeep);
    inPos_ -= kShift;
    inTop_ = inTop_ > kShift ? inTop_ - kShift : 0;
    // A short read earlier means the data are all in: only a full buffer takes more.
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::size_t>(sourceLeft_, kShift));
    if (n > 0) {
        std::memcpy(in + inTop_, source_, n);
        source_ += n;
        sourceLeft_ -= n;
        inTop_ += n;
    }
    std::memset(in + inTop_, 0, kInputSize + kInputPadding - inTop_);
    updateGuard();
}

void Unpacker20::updateGuard() {
    // The decoding loops call serviceInput once their position reaches this value. While a refill
    // can still help, it is the first position at which serviceInput refills; after that it is the
    // end of the data.
    inGuard_ = (sourceLeft_ > 0 || inTop_ > kRefillMain) ? kRefillMain + 1 : inTop_;
}

bool Unpacker20::serviceInput() {
    if (inPos_ > kRefillMain) {
        refillInput();
    }
    // False means that the input has run out. Standing exactly at the end with no bit of the next
    // byte used still passes.
    if (sourceLeft_ == 0 && (inPos_ > inTop_ || (inPos_ == inTop_ && inBit_ > 0))) {
        return false;
    }
    return true;
}

std::uint32_t Unpacker20::peekBits() const {
    return peek16(input_.get(), inPos_, inBit_);
}

void Unpacker20::consumeBits(std::uint32_t n) {
    consume(inPos_, inBit_, n);
}

// Takes 0 to 16 bits, the most a peek holds. With 0xB400 next, n = 4 returns 11.
std::uint32_t Unpacker20::getBits(std::uint32_t n) {
    const std::uint32_t v = peekBits() >> (16 - n);
    consumeBits(n);
    return v;
}

std::uint32_t Unpacker20::decodeSymbol(const DecodeTable& table) {
    const DecodedSymbol d = decodeSymbolFast(table, peekBits());
    consumeBits(d.length);
    return d.symbol;
}

// ---- tables ----------------------------------------------------------------------------------

void Unpacker20::readTables() {
    if (inPos_ > kRefillTableStart) {
        refillInput();
    }
    // The top bit selects audio, the next keeps the previous lengths, and in audio the two after
    // that give the channel count less one: 0xD000 means audio, lengths kept, two channels.
    const std::uint32_t flags = peekBits();
    audioMode_ = (flags & 0x8000u) != 0;
    if ((flags & 0x4000u) == 0) {
        previousLengths_.fill(0);
    }
    consumeBits(2);

    std::uint32_t tableSize = kLzTableSize;
    if (audioMode_) {
        channels_ = ((flags >> 12) & 3u) + 1;
        // Fewer channels than before could leave the current one without a table.
        if (curChannel_ >= channels_) {
            curChannel_ = 0;
        }
        consumeBits(2);
        tableSize = kAudioTableSize * channels_;
    }

    // Nineteen 4-bit lengths build the small code in which the real code lengths are then written.
    std::array<std::uint8_t, 19> bitLengths{};
    for (auto& len : bitLengths) {
        len = static_cast<std::uint8_t>(getBits(4));
    }
    buildDecodeTable(bd_, bitLengths.data(), static_cast<std::uint32_t>(bitLengths.size()));

    // The new lengths replace the previous ones in place: each position reads its old value
    // before it is overwritten, and a repeat copies the entry just written.
    std::uint8_t* lengths = previousLengths_.data();
    std::uint32_t i = 0;
    while (i < tableSize) {
        if (inPos_ > kRefillTableCode) {
            refillInput();
        }
        const std::uint32_t x = decodeSymbol(bd_);
        if (x < 16) {
            // The symbol is a difference modulo 16: an old length of 14 and a symbol of 3 give 1.
            lengths[i] = static_cast<std::uint8_t>((x + lengths[i]) & 15u);
            ++i;
            continue;
        }
        // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and any
        // higher one 11 to 138 zeros.
        std::uint32_t n = 0;
        std::uint8_t value = 0;
        if (x == 16) {
            n = getBits(2) + 3;
            value = i > 0 ? lengths[i - 1] : 0;  // nothing to repeat at the start: length 0
        } else if (x == 17) {
            n = getBits(3) + 3;
        } else {
            n = getBits(7) + 11;
        }
        // A run may claim more entries than are left; without the cut it would write past this
        // table's lengths.
        n = std::min(n, tableSize - i);
        std::memset(lengths + i, value, n);
        i += n;
    }

    if (audioMode_) {
        for (std::uint32_t k = 0; k < channels_; ++k) {
            buildDecodeTable(md_[k], lengths + kAudioTableSize * k, kAudioTableSize);
        }
    } else {
        // The three LZ tables lie one after another in the same array of lengths.
        buildDecodeTable(ld_, lengths, kLiteralSymbols);
        buildDecodeTable(dd_, lengths + kLiteralSymbols, kDistanceSymbols);
        buildDecodeTable(rd_, lengths + kLiteralSymbols + kDistanceSymbols, kRepeatSymbols);
    }
}

// ---- audio -----------------------------------------------------------------------------------

std::uint8_t Unpacker20::decodeAudio(int delta) {
    // Predicts the sample from the channel's last one and five weighted differences, then
    // subtracts the coded delta. The sum is in eighths, hence the factor 8 and the shift by 3.
    AudioChannelState& v = audio_[curChannel_];
    ++v.byteCount;
    // Oldest first: each value must move on before the one that replaces it is overwritten.
    v.d4 = v.d3;
    v.d3 = v.d2;
    v.d2 = v.lastDelta - v.d1;
    v.d1 = v.lastDelta;
    const int cd = channelDelta_;
    int predicted = 8 * v.lastChar + v.k1 * v.d1 + v.k2 * v.d2 + v.k3 * v.d3 + v.k4 * v.d4 + v.k5 * cd;
    predicted = (predicted >> 3) & 0xFF;
    const int ch = predicted - delta;
    // The delta counts as a signed byte here: 250 becomes -6, and times 8 gives -48.
    const int i = static_cast<std::int8_t>(delta) * 8;

    // Each slot sums up how large the error would have been: slot 0 with the weights as they are,
    // then one pair per weight, lowered in the odd slot and raised in the even one.
    auto add = [&](int k, int value) { v.dif[k] += static_cast<std::uint32_t>(std::abs(value)); };
    add(0, i);
    add(1, i - v.d1);
    add(2, i + v.d1);
    add(3, i - v.d2);
    add(4, i + v.d2);
    add(5, i - v.d3);
    add(6, i + v.d3);
    add(7, i - v.d4);
    add(8, i + v.d4);
    add(9, i - cd);
    add(10, i + cd);

    v.lastDelta = static_cast<std::int8_t>(ch - v.lastChar);
    // Shared by the channels, so the next channel's prediction takes this one's latest change into
    // account.
    channelDelta_ = v.lastDelta;
    v.lastChar = ch;

    // Every 32 samples at most one weight moves by one step. If slot 4 is smallest, (4 - 1) / 2 =
    // 1 picks k2, and the even index raises it. On a tie the lower slot wins, so slot 0 leaves the
    // weights alone.
    if ((v.byteCount & 0x1Fu) == 0) {
        std::uint32_t minDif = v.dif[0];
        std::uint32_t minIndex = 0;
        for (std::uint32_t k = 1; k < v.dif.size(); ++k) {
            if (v.dif[k] < minDif) {
                minDif = v.dif[k];
                minIndex = k;
            }
        }
        v.dif.fill(0);
        std::array<int*, 5> weights = {&v.k1, &v.k2, &v.k3, &v.k4, &v.k5};
        if (minIndex != 0) {
            int& k = *weights[(minIndex - 1) / 2];
            if (minIndex % 2 == 1) {
                if (k >= -16) {
                    --k;
                }
            } else if (k < 16) {
                ++k;
            }
        }
    }
    return static_cast<std::uint8_t>(ch & 0xFF);
}

// ---- output ----------------------------------------------------------------------------------

void Unpacker20::flush() {
    const std::uint32_t count = (unpPos_ - wrPos_) & kWindowMask;
    if (output_ != nullptr && count > 0) {
        if (static_cast<std::uint64_t>(produced_) + count > outputSize_) {
            // More than the entry holds: keep the buffer as it is and stop; the CRC check fails.
            stopped_ = true;
        } else {
            const std::uint8_t* win = window_.get();
            const std::uint32_t first = std::min(count, kWindowSize - wrPos_);
            // Doubling, but never past the entry's size.
            const std::size_t needed = static_cast<std::size_t>(produced_) + count;
            if (needed > output_->capacity()) {
                output_->reserve(
                    std::min<std::size_t>(outputSize_, std::max(needed, 2 * output_->capacity())));
            }
            output_->insert(output_->end(), win + wrPos_, win + wrPos_ + first);
            output_->insert(output_->end(), win, win + (count - first));
            produced_ += count;
        }
    }
    wrPos_ = unpPos_;
}

// ---- decoding loops ----------------------------------------------------------------------------

bool Unpacker20::runLz(std::int64_t& remainingOut) {
    // Locals, not members: every window store could otherwise alias them and force reloads.
    std::int64_t remaining = remainingOut;
    std::uint8_t* const win = window_.get();
    const std::uint8_t* const in = input_.get();
    std::uint32_t pos = inPos_;
    std::uint32_t bit = inBit_;
    std::uint32_t guard = inGuard_;
    std::uint32_t unp = unpPos_ & kWindowMask;
    bool ok = true;

    // The flush is due once the bytes since the last one bring the unpack position within the
    // margin of the write position; counted down on `remaining`, which falls by every byte made.
    constexpr std::int64_t kFlushEvery = kWindowSize - kFlushMargin + 1;
    // With nothing pending the flush falls due after kWindowSize - 269 bytes; with 1000 pending,
    // 1000 bytes sooner.
    std::int64_t flushAt = remaining - (kFlushEvery - ((unp - wrPos_) & kWindowMask));

    // Must run before a member function that uses these positions. After serviceInput or
    // readTables the input locals have to be loaded again, since a refill shifts the buffer.
    auto save = [&] {
        inPos_ = pos;
        inBit_ = bit;
        unpPos_ = unp;
    };

    while (remaining >= 0) {
        // copyMatch can leave unp equal to the window size, one past the last valid index.
        unp &= kWindowMask;
        if (pos >= guard || remaining <= flushAt) [[unlikely]] {
            save();
            if (pos >= guard) {
                ok = serviceInput();
                pos = inPos_;
                bit = inBit_;
                guard = inGuard_;
                if (!ok) {
                    break;
                }
            }
            if (remaining <= flushAt) {
                flush();
                flushAt = remaining - kFlushEvery;
                if (stopped_) {
                    // A negative count also ends the loop in decompress, while ok stays true.
                    remaining = -1;
                    break;
                }
            }
        }

        // One load serves the whole step: a symbol with its extra bits, a distance code with its
        // extra bits, takes at most 51 bits, and the bit offset 7 more.
        std::uint64_t v = load64(in, pos) << bit;
        // Starts at bit, not 0, because v has already been shifted by that much; commit can then
        // count from the start of byte pos.
        std::uint32_t used = bit;
        auto symbol = [&](const DecodeTable& table) {
            const DecodedSymbol d = decodeSymbolFast(table, static_cast<std::uint32_t>(v >> 48));
            v <<= d.length;
            used += d.length;
            return d.symbol;
        };
        auto bits = [&](std::uint32_t n) {
            // Shifting in two steps keeps n = 0 valid: one shift by 64 would be undefined, this
            // one yields 0.
            const std::uint32_t r = static_cast<std::uint32_t>((v >> 32) >> (32 - n));
            v <<= n;
            used += n;
            return r;
        };
        auto commit = [&] {
            pos += used >> 3;
            bit = used & 7;
        };

        std::uint32_t s = symbol(ld_);
        if (s < 256) {
            // A run of literals from the same 64 bits, each with the checks of a step of its own.
            for (;;) {
                win[unp] = static_cast<std::uint8_t>(s);
                unp = (unp + 1) & kWindowMask;
                --remaining;
                // A lookup needs 16 bits, so the run ends once more than 48 of the 64 loaded bits
                // are used.
                if (used > 64 - 16 || remaining < 0 || remaining <= flushAt) {
                    break;
                }
                const DecodedSymbol d = decodeSymbolFast(ld_, static_cast<std::uint32_t>(v >> 48));
                // Neither v nor used has changed yet, so the next round of the outer loop decodes
                // this symbol again as a match or control code.
                if (d.symbol >= 256) {
                    break;
                }
                v <<= d.length;
                used += d.length;
                s = d.symbol;
            }
            commit();
            continue;
        }

        // A table yields only symbols below its count, so every class index below is in range.
        std::uint32_t length;
        std::uint32_t distance;
        if (s >= 270) {
            const std::uint32_t k = s - 270;
            length = kLengthBase[k] + 3 + bits(kLengthBits[k]);
            const std::uint32_t d = symbol(dd_);
            distance = kDistanceBase[d] + 1 + bits(kDistanceBits[d]);
            // Far matches are longer than coded, by one byte from 0x2000 and by two from 0x40000:
            // a coded 3 at distance 0x50000 copies 5.
            if (distance >= 0x2000) {
                ++length;
                if (distance >= 0x40000) {
                    ++length;
                }
            }
        } else if (s == 269) {
            // readTables works on the members, so the bits used so far must be written back first.
            // If the new tables are for audio, the loop ends and decompress goes on in runAudio
            // with the same remaining count.
            commit();
            save();
            readTables();
            pos = inPos_;
            bit = inBit_;
            guard = inGuard_;
            if (audioMode_) {
                break;
            }
            continue;
        } else if (s == 256) {
            // Repeats the last match whole. Right after a reset both values are 0 and nothing is
            // copied.
            length = lastLength_;
            distance = lastDist_;
        } else if (s < 261) {
            // Symbols 257 to 260 reach back one to four matches. The counter names the next slot
            // to fill: at 6, symbol 258 reads slot (6 - 2) & 3 = 0.
            distance = oldDist_[(oldDistCounter_ - (s - 256)) & 3u];
            const std::uint32_t l = symbol(rd_);
            length = kLengthBase[l] + 2 + bits(kLengthBits[l]);
            if (distance >= 0x101) {
                ++length;
                if (distance >= 0x2000) {
                    ++length;
                    if (distance >= 0x40000) {
                        ++length;
                    }
                }
            }
        } else {
            // Symbols 261 to 268 are two-byte matches whose distance comes from a table of its
            // own, with no length code.
            const std::uint32_t k = s - 261;
            distance = kShortBase[k] + 1 + bits(kShortBits[k]);
            length = 2;
        }
        commit();

        // Each match enters the ring of four, repeated ones included, so the ring can hold the
        // same distance more than once.
        oldDist_[oldDistCounter_++ & 3u] = distance;
        lastDist_ = distance;
        lastLength_ = length;
        // A match longer than what is left takes this below -1; the closing flush then counts too
        // many bytes and delivers none of those pending.
        remaining -= length;
        copyMatch(win, unp, distance, length);
    }
    unp &= kWindowMask;
    save();
    remainingOut = remaining;
    return ok;
}

bool Unpacker20::runAudio(std::int64_t& remaining) {
    while (remaining >= 0) {
        unpPos_ &= kWindowMask;
        if (inPos_ >= inGuard_ && !serviceInput()) {
            return false;
        }
        // Flushes when fewer than kFlushMargin bytes are free ahead of the unflushed ones. Equal
        // positions give 0 as well but mean that nothing is pending, hence the second test.
        if (((wrPos_ - unpPos_) & kWindowMask) < kFlushMargin && wrPos_ != unpPos_) {
            flush();
            if (stopped_) {
                remaining = -1;
                break;
            }
        }
        const std::uint32_t s = decodeSymbol(md_[curChannel_]);
        if (s == 256) {
            readTables();
            if (!audioMode_) {
                break;
            }
            continue;
        }
        window_[unpPos_++] = decodeAudio(static_cast<int>(s));
        // Samples of the channels alternate byte by byte. The channel may change only after
        // decodeAudio, which works on the current one.
        if (++curChannel_ >= channels_) {
            curChannel_ = 0;
        }
        --remaining;
    }
    unpPos_ &= kWindowMask;
    return true;
}

bool Unpacker20::decompress(std::span<const std::uint8_t> packed, std::uint32_t unpackedSize,
                            std::vector<std::uint8_t>* output, std::uint32_t& produced, bool solid) {
    if (!solid) {
        resetState();
    }
    windowDirty_ = true;
    output_ = output;
    if (output_ != nullptr) {
        // Room for what such data usually yield at once, so most entries never move; a claim beyond
        // that is paid for only as the bytes come.
        output_->clear();
        output_->reserve(
            std::min<std::uint64_t>(unpackedSize, std::max<std::uint64_t>(kWindowSize, packed.size() * 8)));
    }
    outputSize_ = unpackedSize;
    produced_ = 0;
    stopped_ = false;

    startInput(packed);
    if (!solid) {
        readTables();
    }

    bool ok = true;
    std::int64_t remaining = static_cast<std::int64_t>(unpackedSize) - 1;
    while (ok && remaining >= 0) {
        ok = audioMode_ ? runAudio(remaining) : runLz(remaining);
    }

    // Tables sent after the last symbol belong to a solid successor: take them now.
    if (ok && inTop_ >= inPos_ + 5) {
        if (audioMode_) {
            if (decodeSymbol(md_[curChannel_]) == 256) {
                readTables();
            }
        } else if (decodeSymbol(ld_) == 269) {
            readTables();
        }
    }
    flush();
    produced = produced_;
    output_ = nullptr;
    return ok;
}

}  // namespace media
