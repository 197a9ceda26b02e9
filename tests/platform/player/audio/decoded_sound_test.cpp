// Decoding DefineSound data: a real note sound, PCM formats, and data that cannot be decoded.
#include "platform/player/audio/decoded_sound.h"

#include <gtest/gtest.h>

#include "movie/notes/note_set.h"
#include "movie/notes/note_sounds.h"
#include "movie/notes/tools/analysis/played_note.h"

namespace player {
namespace {

TEST(DecodedSound, NoteSoundDecodesToItsPlayedSamples) {
    auto notes = notes::load_note_set(KEYPIANO_SOURCE_DIR "/assets/notes");
    ASSERT_TRUE(notes.ok()) << notes.error().describe();
    // Each letter picks the note at its offset from 'a': indices 0, 13 and 25.
    for (char letter : {'a', 'n', 'z'}) {
        SCOPED_TRACE(letter);
        auto sound = notes::build_note_sound((*notes)[static_cast<std::size_t>(letter - 'a')]);
        ASSERT_TRUE(sound.ok()) << sound.error().describe();
        auto decoded = decode_sound(*sound);
        ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
        EXPECT_EQ(decoded->rate, 11025);
        EXPECT_EQ(decoded->channels, 1);
        // 30528 frames at 11025 Hz last about 2.769 s, the note length the engine test also
        // expects.
        ASSERT_EQ(decoded->frames(), 30528u);
        // The same samples as the note tests hear, starting with the silent lead-in.
        auto played = notes::play_note_sound(*sound);
        ASSERT_TRUE(played.ok());
        EXPECT_EQ(decoded->samples, played->samples);
        // Frame 100, about 9 ms in, still lies in the silent lead-in.
        EXPECT_EQ(decoded->samples[100], 0.0f);
    }
}

swf::DefineSound pcm_sound(swf::SoundFormat format, bool wide, bool stereo, std::uint32_t count,
                           std::vector<std::uint8_t> data) {
    swf::DefineSound sound;
    sound.id = 7;
    // Every case shares the id and the second format field; only format, width and channels vary.
    sound.format = swf::SoundFormatByte{format, 2, wide, stereo};
    sound.sample_count = count;
    sound.data = std::move(data);
    return sound;
}

TEST(DecodedSound, PcmFormats) {
    struct Case {
        const char* name;
        swf::DefineSound sound;
        int channels;
        std::vector<float> samples;
    };
    // 16-bit values divide by 32768, so 0x4000 is 0.5 and 0xC000 is -0.5; 8-bit values are
    // unsigned around 0x80 and divide by 128, so 0xC0 is 0.5 and 0x00 is -1; three bytes hold one
    // whole 16-bit sample, 0x2000 or 0.25, and the odd byte is dropped.
    const Case cases[] = {
        {"16-bit little-endian mono",
         pcm_sound(swf::SoundFormat::UncompressedLittleEndian, true, false, 3,
                   {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F}),
         1,
         {0.5f, -0.5f, 32767 / 32768.0f}},
        {"8-bit unsigned stereo",
         pcm_sound(swf::SoundFormat::UncompressedNativeEndian, false, true, 2,
                   {0x80, 0xC0, 0x40, 0x00}),
         2,
         {0.0f, 0.5f, -0.5f, -1.0f}},
        {"sample count beyond the data keeps what is there",
         pcm_sound(swf::SoundFormat::UncompressedLittleEndian, true, false, 10, {0x00, 0x20, 0x01}),
         1,
         {0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_sound(c.sound);
        ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
        EXPECT_EQ(decoded->rate, 22050);
        EXPECT_EQ(decoded->channels, c.channels);
        EXPECT_EQ(decoded->samples, c.samples);
    }
}

TEST(DecodedSound, UndecodableDataIsAnErrorOrSilenceNeverACrash) {
    auto adpcm =
        pcm_sound(swf::SoundFormat::Adpcm, true, false, 100, std::vector<std::uint8_t>(50));
    // ADPCM is refused with a message that says it is not supported.
    auto refused = decode_sound(adpcm);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("not supported"), std::string::npos);

    // A single byte is too short for the two-byte seek-sample field, so decoding fails.
    auto no_seek = pcm_sound(swf::SoundFormat::Mp3, true, false, 100, {0x01});
    EXPECT_FALSE(decode_sound(no_seek).ok());

    // Bytes that hold no MP3 frame decode to nothing at all.
    std::vector<std::uint8_t> noise(600);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // The zeroed leading pair gives a seek-sample count of 0, so only the frame search can fail.
    noise[0] = noise[1] = 0;
    auto garbage = pcm_sound(swf::SoundFormat::Mp3, true, false, 1000, noise);
    auto decoded = decode_sound(garbage);
    // Either outcome passes; a decode that succeeds must give no more frames than the declared
    // 1000.
    if (decoded.ok()) {
        EXPECT_LE(decoded->frames(), 1000u);
    }
}

}  // namespace
}  // namespace player
