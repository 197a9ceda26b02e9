// A small magnitude spectrum for the audio tests: Hann window, radix-2 FFT.
#pragma once

#include <complex>
#include <numbers>
#include <span>
#include <vector>

namespace player::testing {

// Magnitudes of bins 0..size/2 of `size` samples of one channel (stride `step`) from `first`.
inline std::vector<double> magnitude_spectrum(std::span<const float> samples, std::size_t first,
                                              std::size_t size, std::size_t step = 1) {
    std::vector<std::complex<double>> x(size);
    for (std::size_t i = 0; i < size; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / size);
        x[i] = w * samples[(first + i) * step];
    }
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= size; len <<= 1) {
        auto step_w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step_w) {
                auto a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    std::vector<double> magnitude(size / 2 + 1);
    for (std::size_t i = 0; i < magnitude.size(); ++i) magnitude[i] = std::abs(x[i]);
    return magnitude;
}

}  // namespace player::testing
