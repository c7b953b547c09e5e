#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Testing
{

/// The bytes of a WAVE file: a format chunk, any chunk given in `before`, then the samples as they are given.
inline std::string WaveFile(std::uint16_t format, int channels, int frequency, int bits, const std::string& samples,
                            const std::string& before = "", std::uint16_t subFormat = 0)
{
    const auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
        return out;
    };
    std::string fmt = le(format, 2) + le(channels, 2) + le(frequency, 4) + le(frequency * channels * bits / 8, 4) +
                      le(channels * bits / 8, 2) + le(bits, 2);
    if (format == 0xFFFE)
        fmt += le(22, 2) + le(bits, 2) + le(0, 4) + le(subFormat, 2) + std::string(14, '\0');
    const std::string body =
        "WAVE" + std::string("fmt ") + le(fmt.size(), 4) + fmt + before + "data" + le(samples.size(), 4) + samples;
    return "RIFF" + le(body.size(), 4) + body;
}

/// One second of 16-bit mono silence at 100 Hz: 100 frames.
inline std::string SilentWave(double seconds = 1.0)
{
    return WaveFile(1, 1, 100, 16, std::string(static_cast<std::size_t>(seconds * 100) * 2, '\0'));
}

} // namespace Testing
