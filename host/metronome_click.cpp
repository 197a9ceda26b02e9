// A decaying sine burst: short enough not to blur the notes, clear enough to hear over them.
#include "host/metronome_click.h"

#include <cmath>
#include <numbers>

namespace host {

namespace {
constexpr double kSeconds = 0.03;
constexpr double kPitch = 1500;
constexpr double kAccentPitch = 2200;
constexpr double kLevel = 0.35;  // of full scale
constexpr double kDecayPerSecond = 150;
}  // namespace

std::vector<std::int16_t> metronome_click(bool accented) {
    const double pitch = accented ? kAccentPitch : kPitch;
    std::vector<std::int16_t> samples(std::size_t(kSeconds * kClickRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kClickRate;
        const double value =
            kLevel * std::exp(-kDecayPerSecond * t) * std::sin(2 * std::numbers::pi * pitch * t);
        samples[i] = std::int16_t(std::lround(value * 32767));
    }
    return samples;
}

}  // namespace host
