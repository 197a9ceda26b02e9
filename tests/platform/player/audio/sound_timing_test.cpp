// Prompt sounds: a start heard from the sound's attack instead of its first sample. A silent
// lead-in is skipped, the attack's own rise is kept whole, and sounds without a lead-in, sounds
// silent throughout and starts at an in point are as authored.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "platform/player/audio/audio_engine.h"
#include "platform/player/audio/mixer.h"
#include "platform/player/audio/sound_preparer.h"
#include "tests/platform/player/support/pcm_sound.h"

namespace player {
namespace {

constexpr int kRate = 22050;             // sounds at the output rate: no resampling
constexpr float kMinus40dB = 0.01f;      // the level at which a note counts as heard
constexpr float kMinus60dB = 0.001f;     // where an attack begins
constexpr double kMarginS = 0.002;       // kept before the attack
constexpr double kPromptLimitS = 0.012;  // a prompt note is heard this soon after its start

using player::testing::pcm;

// The samples as the engine holds them: 16-bit steps.
std::vector<float> as_16_bit(const std::vector<float>& values) {
    std::vector<float> out;
    for (float v : values) out.push_back(float(player::testing::to_16_bit(v)) / 32768.0f);
    return out;
}

// `silent_s` of silence, then `tone_s` of a 440 Hz tone that rises to half scale in 20 ms, as a
// struck note does.
std::vector<float> note_like(double silent_s, double tone_s) {
    std::vector<float> v(std::size_t(silent_s * kRate), 0.0f);
    const auto tone = std::size_t(tone_s * kRate);
    for (std::size_t i = 0; i < tone; ++i) {
        const double t = double(i) / kRate;
        const double rise = std::min(1.0, t / 0.02);
        v.push_back(float(0.5 * rise * std::sin(2 * std::numbers::pi * 440 * t)));
    }
    return v;
}

// The left channel's first frame at or above `level`, if any.
std::optional<std::size_t> first_at(const std::vector<float>& stereo, float level) {
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        if (std::abs(stereo[i]) >= level) return i / 2;
    }
    return std::nullopt;
}

std::vector<float> played(const std::vector<float>& sound, SoundTiming timing,
                          const swf::SoundInfo& info = {}) {
    auto engine = AudioEngine::offline(kRate);
    engine->set_sound_timing(timing);
    engine->define_sound(1, pcm(1, sound));
    engine->start_sound(1, info);
    return engine->render_frames(sound.size() + 100);
}

TEST(SoundTiming, ALeadInIsSkippedOnlyForPromptStartsAndTheAttackStaysWhole) {
    struct Case {
        const char* name;
        std::vector<float> sound;
        SoundTiming timing;
        double heard_from_s, heard_to_s;  // where the first sample above -40 dBFS may lie
        std::size_t skipped;              // frames of the sound not played
    };
    const auto lead_in = note_like(0.2, 0.3);
    const auto at_once = note_like(0, 0.3);
    // The tone first reaches -60 dBFS within its first frames; a prompt start keeps 2 ms before.
    std::size_t loud = 0;
    while (std::abs(lead_in[loud]) < kMinus60dB) ++loud;
    const std::size_t prompt_skip = loud - std::size_t(kMarginS * kRate);
    const Case cases[] = {
        {"lead-in as authored", lead_in, SoundTiming::kAsAuthored, 0.2, 0.2 + kPromptLimitS, 0},
        {"lead-in, prompt", lead_in, SoundTiming::kPrompt, 0.0, kPromptLimitS, prompt_skip},
        {"no lead-in as authored", at_once, SoundTiming::kAsAuthored, 0, kPromptLimitS, 0},
        {"no lead-in, prompt", at_once, SoundTiming::kPrompt, 0, kPromptLimitS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> out = played(c.sound, c.timing);
        const auto heard = first_at(out, kMinus40dB);
        ASSERT_TRUE(heard.has_value());
        EXPECT_GE(double(*heard) / kRate, c.heard_from_s);
        EXPECT_LE(double(*heard) / kRate, c.heard_to_s);
        // What is heard is the sound itself from that frame to its end, then nothing.
        const std::vector<float> sound = as_16_bit(c.sound);
        for (std::size_t i = 0; i < out.size() / 2; ++i) {
            const float expected = i + c.skipped < sound.size() ? sound[i + c.skipped] : 0.0f;
            ASSERT_NEAR(out[2 * i], expected, 1e-6) << "frame " << i;
        }
    }
}

TEST(SoundTiming, AnInPointIsKeptByPromptStarts) {
    const auto sound = note_like(0.2, 0.1);
    swf::SoundInfo from_start;
    from_start.in_point = 2;  // a 44.1 kHz sample: frame 1 here, deep in the silence
    EXPECT_EQ(played(sound, SoundTiming::kPrompt, from_start),
              played(sound, SoundTiming::kAsAuthored, from_start));
}

TEST(SoundTiming, ASoundSilentThroughoutSoundsToItsEnd) {
    const std::vector<float> silence(4410, 0.0f);
    SoundPreparer preparer(kRate);
    MixSound sound;
    sound.id = 1;
    preparer.add(sound, DecodedSound{kRate, 1, silence});
    Mixer mixer(kRate);
    StartRequest request;
    request.sound = &sound;
    request.from_attack = true;
    ASSERT_TRUE(mixer.start(request));
    std::vector<float> out(2 * (silence.size() - 1));
    mixer.render(out);
    EXPECT_EQ(mixer.active_voices(), 1u) << "one frame of it is left";
    std::vector<float> last(2 * 2);
    mixer.render(last);
    EXPECT_EQ(mixer.active_voices(), 0u);
}

// A prompt start that reaches the output late (the device was being opened) may still catch up
// inside what is left of the silence, but never skips into the attack.
TEST(SoundTiming, ALatePromptStartSkipsNothingAudible) {
    const std::vector<float> values = note_like(0.2, 0.1);
    SoundPreparer preparer(kRate);
    MixSound sound;
    sound.id = 1;
    preparer.add(sound, DecodedSound{kRate, 1, values});
    const std::vector<float> held = as_16_bit(values);
    std::size_t audible = 0;
    while (std::abs(held[audible]) < 1.0f / 32768) ++audible;
    for (const auto late : {std::chrono::milliseconds(0), std::chrono::milliseconds(150),
                            std::chrono::milliseconds(400)}) {
        SCOPED_TRACE(late.count());
        Mixer mixer(kRate);
        const AudioClock::time_point now = AudioClock::now();
        StartRequest request;
        request.sound = &sound;
        request.from_attack = true;
        request.asked_at = now - late;
        ASSERT_TRUE(mixer.start(request));
        std::vector<float> out(2 * values.size());
        mixer.render(out, now);
        const auto first = first_at(out, 1.0f / 32768);
        ASSERT_TRUE(first.has_value());
        // The first audible sample of the output is the sound's own first audible sample.
        EXPECT_EQ(out[2 * *first], held[audible]);
        const auto heard = first_at(out, kMinus40dB);
        ASSERT_TRUE(heard.has_value());
        EXPECT_LE(double(*heard) / kRate, kPromptLimitS);
    }
}

TEST(SoundTiming, ThePianosNotesAreHeardAtOnceWhenPromptAndAtAQuarterSecondAsAuthored) {
    auto notes = notes::load_note_set(KEYPIANO_SOURCE_DIR "/assets/notes");
    ASSERT_TRUE(notes.ok());
    constexpr int kDeviceRate = 48000;        // resampled from 11025 Hz, as on a sound card
    for (std::size_t key : {0, 7, 13, 25}) {  // a, h, n, z: each band's timbre
        SCOPED_TRACE(std::string(1, char('a' + key)));
        auto note = notes::build_note_sound((*notes)[key]);
        ASSERT_TRUE(note.ok());
        for (SoundTiming timing : {SoundTiming::kAsAuthored, SoundTiming::kPrompt}) {
            auto engine = AudioEngine::offline(kDeviceRate);
            engine->set_sound_timing(timing);
            engine->define_sound(note->id, *note);
            engine->start_sound(note->id, {});
            const auto heard = first_at(engine->render_frames(kDeviceRate / 2), kMinus40dB);
            ASSERT_TRUE(heard.has_value());
            const double seconds = double(*heard) / kDeviceRate;
            if (timing == SoundTiming::kPrompt) {
                EXPECT_LE(seconds, kPromptLimitS);
            } else {
                EXPECT_GE(seconds, 0.26);
                EXPECT_LE(seconds, 0.27);
            }
        }
    }
}

}  // namespace
}  // namespace player
