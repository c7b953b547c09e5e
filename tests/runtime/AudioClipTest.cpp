/*
 * Builds clips from generated wave bytes and from a sample Ogg file, then checks their format,
 * length and decoded samples. Constructing a clip reads the headers and throws on bytes it cannot
 * use; the samples are decoded later by LoadAudioData and can be freed and decoded again. The last
 * test goes through the asset registry, where the file name's extension decides which type is
 * made.
 */
#include "runtime/audio/AudioClip.h"

#include "AudioFixtures.h"
#include "runtime/assets/MediaAssets.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using Runtime::AudioClip;
using Testing::WaveFile;

namespace
{

// Binary mode keeps the bytes from being changed by line-end translation. A file that cannot be
// opened gives an empty string, which the clip constructor then refuses.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string SampleOgg()
{
    return ReadFile(Testing::SourcePath("sample/content/bundles/music/morning.ogg"));
}

} // namespace

// Puts the same four sample values through each encoding, so one list of expected floats serves
// all the cases.
TEST(AudioClip, ReadsEachWaveEncodingAndDecodesItsSamples)
{
    struct Case
    {
        const char* name;
        std::uint16_t format;
        int bits;
        // The strings are built with explicit lengths because they contain zero bytes, at which a
        // plain literal would be cut off.
        std::string samples; // two frames of two channels: full negative, half positive, zero, and near full
        // Written to the file only for the extensible format, whose real encoding is named by this
        // second field.
        std::uint16_t subFormat = 0;
    };
    const float expected[] = {-1.0f, 0.5f, 0.0f, 0.99f};
    const Case cases[] = {
        {"8-bit", 1, 8, std::string("\x00\xC0\x80\xFF", 4)},
        {"16-bit", 1, 16, std::string("\x00\x80\x00\x40\x00\x00\xB8\x7E", 8)},
        {"24-bit", 1, 24, std::string("\x00\x00\x80\x00\x00\x40\x00\x00\x00\x00\xB8\x7E", 12)},
        {"32-bit", 1, 32, std::string("\x00\x00\x00\x80\x00\x00\x00\x40\x00\x00\x00\x00\x00\x00\xB8\x7E", 16)},
        {"float", 3, 32, std::string("\x00\x00\x80\xBF\x00\x00\x00\x3F\x00\x00\x00\x00\xA4\x70\x7D\x3F", 16)},
        {"extensible 16-bit", 0xFFFE, 16, std::string("\x00\x80\x00\x40\x00\x00\xB8\x7E", 8), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A chunk the reader does not know, of odd length and so padded, sits before the samples.
        AudioClip clip(
            "clip", WaveFile(c.format, 2, 4, c.bits, c.samples, std::string("LIST\x03\0\0\0abc\0", 12), c.subFormat));
        EXPECT_EQ(clip.Channels(), 2);
        EXPECT_EQ(clip.Frequency(), 4);
        EXPECT_EQ(clip.Samples(), 2);
        // Two frames at 4 per second last 0.5 seconds; the channel count does not enter into it.
        EXPECT_DOUBLE_EQ(clip.Length(), 0.5);
        EXPECT_EQ(clip.GetLoadState(), AudioClip::LoadState::Unloaded);
        EXPECT_TRUE(clip.Data().empty()) << "decoded only when asked";

        ASSERT_TRUE(clip.LoadAudioData());
        // Stops the test on a wrong size, so the loop below cannot index past the end.
        ASSERT_EQ(clip.Data().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(clip.Data()[i], expected[i], 0.01f) << "sample " << i;
    }
}

TEST(AudioClip, TakesTheSamplesThatAStreamedWaveHoldsWhenItsSizeIsUnknown)
{
    std::string bytes = WaveFile(1, 1, 10, 16, std::string(10, '\0'));
    // The size field is the 4 bytes just before the 10 sample bytes, hence 14 from the end. With 2
    // bytes per mono sample, the clip must count 5 from what is really there.
    bytes.replace(bytes.size() - 14, 4, "\xFF\xFF\xFF\xFF"); // the data chunk's size
    AudioClip clip("streamed", bytes);
    EXPECT_EQ(clip.Samples(), 5);
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(clip.Data().size(), 5u);
}

TEST(AudioClip, DecodesOggVorbisAndFreesItsSamplesOnRequest)
{
    AudioClip clip("morning", SampleOgg());
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_EQ(clip.Frequency(), 8000);
    EXPECT_EQ(clip.Samples(), 16000);
    EXPECT_DOUBLE_EQ(clip.Length(), 2.0);

    ASSERT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(clip.GetLoadState(), AudioClip::LoadState::Loaded);
    ASSERT_EQ(clip.Data().size(), 16000u);
    float peak = 0;
    // Only the loudest sample is compared, since Vorbis is lossy and exact values cannot be
    // expected.
    for (const float sample : clip.Data())
        peak = std::max(peak, std::abs(sample));
    EXPECT_NEAR(peak, 0.5f, 0.1f) << "the tune was written at half of full scale";

    clip.UnloadAudioData();
    EXPECT_EQ(clip.GetLoadState(), AudioClip::LoadState::Unloaded);
    EXPECT_TRUE(clip.Data().empty());
    EXPECT_TRUE(clip.IsAlive()) << "the clip stays usable";
    // Decoding again must work, so unloading may give up the decoded samples but not the means to
    // make them.
    EXPECT_TRUE(clip.LoadAudioData());
}

TEST(AudioClip, RefusesBytesThatAreNoSoundItCanRead)
{
    const std::string samples(4, '\0');
    std::string dataFirst = WaveFile(1, 1, 8, 16, samples);
    // Moves the format chunk to the end: 8 bytes of chunk header and 16 of content make the 24
    // that are cut out and appended.
    const auto fmtAt = dataFirst.find("fmt ");
    dataFirst = dataFirst.substr(0, fmtAt) + dataFirst.substr(fmtAt + 24) + dataFirst.substr(fmtAt, 24);
    // Most wave cases change one thing in an otherwise readable file. Cutting at 36 keeps the
    // 12-byte RIFF header and the 24-byte format chunk, and so drops the data chunk.
    const std::pair<const char*, std::string> cases[] = {
        {"nothing", ""},
        {"text", "hello, this is no sound"},
        {"an mp3 frame", std::string("\xFF\xFB\x90\x64", 4) + std::string(400, '\0')},
        {"a RIFF of another kind", "RIFF\x04\0\0\0AVI "},
        {"no data chunk", WaveFile(1, 1, 8, 16, samples).substr(0, 36)},
        {"samples before their format", dataFirst},
        {"a short format chunk", std::string("RIFF\x14\0\0\0WAVEfmt \x04\0\0\0\x01\0\x01\0data\0\0\0\0", 32)},
        {"12-bit samples", WaveFile(1, 1, 8, 12, samples)},
        {"compressed samples", WaveFile(2, 1, 8, 4, samples)},
        {"no channels", WaveFile(1, 0, 8, 16, samples)},
        {"no sample rate", WaveFile(1, 1, 0, 16, samples)},
        {"the first page of an Ogg stream only", SampleOgg().substr(0, 40)},
        {"an Ogg page of another codec", "OggS" + std::string(60, '\x01')},
    };
    // The constructor itself must throw, so no clip exists that would fail only when played.
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(AudioClip("bad", bytes), Base::FormatError) << name;
}

TEST(AudioClip, AnOggStreamCutShortIsAsLongAsWhatItHolds)
{
    const std::string whole = SampleOgg();
    // Multiplies before dividing, because 8 / 10 in integers would be 0.
    AudioClip clip("cut", whole.substr(0, whole.size() * 8 / 10));
    EXPECT_GT(clip.Samples(), 0) << "its last page is gone, so the samples are counted";
    EXPECT_LT(clip.Samples(), 16000);
    ASSERT_TRUE(clip.LoadAudioData());
    // The count made at construction has to agree with what decoding yields, or the length would
    // not match the sound.
    EXPECT_EQ(static_cast<std::int64_t>(clip.Data().size()), clip.Samples());
}

TEST(AudioClip, IsTheAssetOfWaveAndOggFilesOnly)
{
    // The kinds must be registered before Make can choose a clip by extension. The upper-case name
    // below shows that case does not matter.
    Runtime::RegisterMediaAssetKinds();
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioClip>(Runtime::AssetKinds::Make("a.wav", Testing::SilentWave())));
    EXPECT_TRUE(std::dynamic_pointer_cast<AudioClip>(Runtime::AssetKinds::Make("Music/B.OGG", SampleOgg())));
    // No decoder for it here: it stays bytes, and a load of it as a clip finds none.
    EXPECT_TRUE(std::dynamic_pointer_cast<Runtime::RawAsset>(Runtime::AssetKinds::Make("c.mp3", "ID3")));
}
