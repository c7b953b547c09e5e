/*
 * Recognises WAVE and Ogg Vorbis sounds by their first bytes, reports their format and decodes
 * them to interleaved floats. `ReadAudioFormat` and `DecodeAudio` each parse the bytes afresh and
 * share no state. WAVE data goes through `ReadWave`, which validates the header, and then
 * `WaveSample` for each value; Ogg data goes through a decoder owned by a `Vorbis` pointer. Input
 * that cannot be used raises `FormatError`.
 */
#include "runtime/audio/AudioDecoding.h"

#include "base/Errors.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Runtime
{

namespace
{

// ---- WAVE ----------------------------------------------------------------------------------------------------------

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// `data` is a view into the caller's bytes, so a `Wave` must not outlive them. After `ReadWave`,
// `FrameBytes` is at least 1 and can be divided by.
struct Wave
{
    std::uint16_t format = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    std::string_view data;

    int FrameBytes() const { return channels * (bits / 8); }
};

// Little-endian: starts at the highest byte and shifts down, so the bytes 10 01 00 00 (hex) give
// 0x110. The caller ensures that four bytes exist at `at`. The unsigned cast stops bytes from 0x80
// up from being sign-extended.
std::uint32_t Read32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}

bool IsWave(std::string_view bytes)
{
    // The size test comes first because `substr(8, 4)` throws on input shorter than 8 bytes.
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

bool IsOgg(std::string_view bytes)
{
    return bytes.substr(0, 4) == "OggS";
}

// Walks the chunks until the samples are found and skips unknown ones. The format must come before
// the data, and the result is checked as a whole after the loop.
Wave ReadWave(std::string_view bytes)
{
    Wave wave;
    bool haveFormat = false;
    bool haveData = false;
    // The chunks follow "RIFF", the size and "WAVE"; each is padded to an even length.
    std::size_t at = 12;
    // Eight bytes are the chunk's id and size. This also guarantees `body <= bytes.size()`, so the
    // subtraction for `available` cannot wrap.
    while (at + 8 <= bytes.size() && !haveData)
    {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        // A writer that streams leaves the size of the data unknown: take what the file holds.
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ")
        {
            if (available < 16)
                throw Base::FormatError("The sound's format chunk is too short");
            wave.format = Read16(bytes, body);
            wave.channels = Read16(bytes, body + 2);
            // Capped at 2^30 so that the conversion to `int` cannot turn a huge rate negative.
            wave.frequency = static_cast<int>(std::min<std::uint32_t>(Read32(bytes, body + 4), 1u << 30));
            wave.bits = Read16(bytes, body + 14);
            // The extensible form holds its real format code at offset 24. A chunk too short for
            // it keeps the extensible code and is refused by the encoding check below.
            if (wave.format == formatExtensible && available >= 26)
                wave.format = Read16(bytes, body + 24);
            haveFormat = true;
        }
        else if (id == "data")
        {
            if (!haveFormat)
                throw Base::FormatError("The sound's samples come before their format");
            wave.data = bytes.substr(body, available);
            haveData = true;
        }
        // An odd size skips one pad byte: a 5-byte body at 20 puts the next chunk at 26.
        at = body + available + (available & 1);
    }
    if (!haveFormat || !haveData)
        throw Base::FormatError("The sound has no format or no samples");
    // These widths have to agree with the cases of `WaveSample`, whose default case reads four
    // bytes.
    const bool integer =
        wave.format == formatPcm && (wave.bits == 8 || wave.bits == 16 || wave.bits == 24 || wave.bits == 32);
    const bool real = wave.format == formatFloat && wave.bits == 32;
    if (!integer && !real)
        throw Base::FormatError("The sound's encoding is not one this runtime decodes (format " +
                                std::to_string(wave.format) + ", " + std::to_string(wave.bits) + " bits)");
    if (wave.channels < 1 || wave.frequency < 1)
        throw Base::FormatError("The sound names no channels or no sample rate");
    return wave;
}

// Scales by the magnitude of the lowest integer, so that one maps to exactly -1 and the highest
// stays just below 1: in 8 bits, 0 gives -1 and 255 gives 127/128. `at` needs `bits / 8` readable
// bytes.
float WaveSample(const Wave& wave, const char* at)
{
    switch (wave.bits)
    {
    case 8: // unsigned, centred on 128
        return (static_cast<unsigned char>(at[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(Read16(std::string_view(at, 2), 0)) / 32768.0f;
    case 24:
    {
        const std::uint32_t raw = static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8 |
                                  static_cast<std::uint32_t>(static_cast<unsigned char>(at[2])) << 16;
        // Sign-extends the 24 bits.
        const auto value = static_cast<std::int32_t>(raw ^ 0x800000u) - 0x800000;
        // Bytes FF FF FF make `raw` 0xFFFFFF; the exclusive or gives 0x7FFFFF, and subtracting
        // 0x800000 leaves -1.
        return value / 8388608.0f;
    }
    default:
    {
        const std::uint32_t bits = Read32(std::string_view(at, 4), 0);
        if (wave.format == formatFloat)
        {
            // `memcpy` takes over the bit pattern; a cast would convert the integer's value
            // instead.
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        return static_cast<float>(static_cast<std::int32_t>(bits) / 2147483648.0);
    }
    }
}

// ---- Ogg Vorbis ----------------------------------------------------------------------------------------------------

struct VorbisClose
{
    void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};
using Vorbis = std::unique_ptr<stb_vorbis, VorbisClose>;

// The decoder reads from `bytes` in place, so they must outlive the returned pointer. The library
// takes the length as an `int`, hence the size check.
Vorbis OpenVorbis(std::string_view bytes)
{
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Base::FormatError("The sound is too large to decode");
    int error = 0;
    Vorbis vorbis(stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis)
        throw Base::FormatError("The sound is no Ogg Vorbis stream that can be read (error " + std::to_string(error) +
                                ")");
    return vorbis;
}

// Expects a freshly opened decoder and leaves it at the start of the stream, ready for
// `DecodeAudio` to read.
AudioFormat VorbisFormat(stb_vorbis* vorbis)
{
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate < 1 || info.sample_rate > (1u << 30))
        throw Base::FormatError("The Ogg Vorbis stream names no channels or no sample rate");
    // The length is the last page's position. A stream cut short has no last page: count what it holds instead.
    std::int64_t frames = stb_vorbis_stream_length_in_samples(vorbis);
    if (frames == 0)
    {
        // Room for 4096 frames. The library is given the buffer's size in floats but returns
        // frames per channel, so `got` is added without multiplying.
        std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
        for (int got; (got = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(),
                                                                      static_cast<int>(chunk.size()))) > 0;)
            frames += got;
        // Counting has used up the stream; without going back, `DecodeAudio` would get no samples
        // from this decoder.
        stb_vorbis_seek_start(vorbis);
    }
    return {info.channels, static_cast<int>(info.sample_rate), frames};
}

} // namespace

AudioFormat ReadAudioFormat(std::string_view bytes)
{
    if (IsWave(bytes))
    {
        const Wave wave = ReadWave(bytes);
        // Whole frames only: 1001 bytes of 16-bit stereo, 4 bytes a frame, are 250 frames.
        return {wave.channels, wave.frequency, static_cast<std::int64_t>(wave.data.size() / wave.FrameBytes())};
    }
    if (IsOgg(bytes))
    {
        const Vorbis vorbis = OpenVorbis(bytes);
        return VorbisFormat(vorbis.get());
    }
    throw Base::FormatError("The sound is neither a WAVE file nor an Ogg Vorbis stream");
}

std::vector<float> DecodeAudio(std::string_view bytes)
{
    std::vector<float> samples;
    if (IsWave(bytes))
    {
        const Wave wave = ReadWave(bytes);
        const std::size_t sampleBytes = static_cast<std::size_t>(wave.bits / 8);
        // Dividing before multiplying drops a partial last frame: 1001 / 4 * 2 gives 500 samples,
        // which agrees with the 250 frames of `ReadAudioFormat`.
        const std::size_t count = wave.data.size() / wave.FrameBytes() * wave.channels;
        samples.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            samples.push_back(WaveSample(wave, wave.data.data() + i * sampleBytes));
        return samples;
    }
    if (!IsOgg(bytes))
        throw Base::FormatError("The sound is neither a WAVE file nor an Ogg Vorbis stream");
    const Vorbis vorbis = OpenVorbis(bytes);
    const AudioFormat format = VorbisFormat(vorbis.get());
    // Grown as the decoder delivers, so that a header which claims a longer stream allocates nothing for it.
    std::vector<float> chunk(4096 * static_cast<std::size_t>(format.channels));
    for (;;)
    {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), format.channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0)
            break;
        // `frames` counts per channel, so 100 stereo frames append 200 floats. The rest of `chunk`
        // is left out.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * format.channels);
    }
    // Compared in frames, the unit of `format.frames`. A stream that ends early raises an error
    // here, so its partial samples are not returned.
    const auto decoded = static_cast<std::int64_t>(samples.size() / format.channels);
    if (decoded < format.frames)
        throw Base::FormatError("The Ogg Vorbis stream breaks off after " + std::to_string(decoded) + " of its " +
                                std::to_string(format.frames) + " samples");
    return samples;
}

} // namespace Runtime
