#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Runtime
{

/// What a sound file holds, read from its header: enough to play it for the right length.
struct AudioFormat
{
    int channels = 0;
    int frequency = 0;
    /// Sample frames: samples of one channel.
    std::int64_t frames = 0;
};

/// Reads a RIFF WAVE file (integer PCM of 8 to 32 bits, or 32-bit float) or an Ogg Vorbis stream, told apart by their
/// first bytes. Raises `FormatError` for anything else and for a header that does not add up.
AudioFormat ReadAudioFormat(std::string_view bytes);

/// The samples of the same file, interleaved, between -1 and 1. Raises `FormatError` for a stream that breaks off.
std::vector<float> DecodeAudio(std::string_view bytes);

} // namespace Runtime
