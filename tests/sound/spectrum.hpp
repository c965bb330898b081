/*
 * Adds up the power spectrum of a signal over its windows and measures what share of that power
 * lies in a frequency band. The second function takes the first one's result and assumes its
 * window size of 4096.
 */
#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace soundtest {

// Averaged power spectrum over 4096-sample Hann windows; bin k is k * rate / 4096 Hz.
inline std::vector<double> powerSpectrum(const std::vector<float>& signal) {
    constexpr std::size_t kSize = 4096;
    std::vector<double> power(kSize / 2, 0.0);
    std::vector<std::complex<double>> frame(kSize);
    // Windows overlap by half. A tail shorter than a window is dropped, and a signal under 4096
    // samples gives all zeros.
    for (std::size_t at = 0; at + kSize <= signal.size(); at += kSize / 2) {
        for (std::size_t i = 0; i < kSize; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kSize);
            frame[i] = signal[at + i] * hann;
        }
        // Iterative radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < kSize; ++i) {
            // Adds one to j from the top bit down, giving the bit-reversed i: 1, 2, 3 become 2048,
            // 1024, 3072.
            std::size_t bit = kSize >> 1;
            for (; j & bit; bit >>= 1) {
                j ^= bit;
            }
            j ^= bit;
            if (i < j) {
                std::swap(frame[i], frame[j]);
            }
        }
        for (std::size_t len = 2; len <= kSize; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
            for (std::size_t i = 0; i < kSize; i += len) {
                std::complex<double> w = 1.0;
                for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                    const auto u = frame[i + k];
                    const auto v = frame[i + k + len / 2] * w;
                    frame[i + k] = u + v;
                    frame[i + k + len / 2] = u - v;
                }
            }
        }
        for (std::size_t k = 0; k < kSize / 2; ++k) {
            // A sum, not divided by the number of windows; that factor cancels in a share.
            power[k] += std::norm(frame[k]);
        }
    }
    return power;
}

// The share of the signal's power between `lo` and `hi` Hz.
inline double bandShare(const std::vector<double>& power, double lo, double hi, double rate = 44100.0) {
    double band = 0.0, total = 0.0;
    // Bin 0, the constant part, counts in neither sum.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = static_cast<double>(k) * rate / 4096.0;
        total += power[k];
        if (f >= lo && f < hi) {
            band += power[k];
        }
    }
    return total > 0.0 ? band / total : 0.0;
}

}  // namespace soundtest
