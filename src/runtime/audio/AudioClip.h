#pragma once

#include "runtime/assets/Asset.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Runtime
{

/// A ".wav" or ".ogg" sound. Its format and length are read from the file's header when it is made; the samples are
/// decoded by `LoadAudioData`, which playing a clip does when they are not there, and freed by `UnloadAudioData`,
/// after which the clip is still usable and decodes again when next played.
class AudioClip : public Asset
{
public:
    enum class LoadState
    {
        Unloaded,
        Loaded,
        Failed,
    };

    /// Raises `FormatError` for bytes that are no sound of either kind.
    AudioClip(std::string name, std::string bytes);

    int Channels() const { return m_channels; }
    int Frequency() const { return m_frequency; }
    /// Sample frames: the samples of one channel.
    std::int64_t Samples() const { return m_samples; }
    /// In seconds.
    double Length() const { return m_frequency > 0 ? static_cast<double>(m_samples) / m_frequency : 0.0; }
    const std::string& EncodedBytes() const { return m_bytes; }

    /// Decodes the samples unless they are there; false, with the error logged, for a stream that breaks off.
    bool LoadAudioData();
    void UnloadAudioData();
    LoadState GetLoadState() const { return m_loadState; }
    /// The decoded samples, interleaved, between -1 and 1; empty unless loaded.
    std::span<const float> Data() const { return m_data; }

private:
    std::string m_bytes;
    int m_channels = 0;
    int m_frequency = 0;
    std::int64_t m_samples = 0;
    LoadState m_loadState = LoadState::Unloaded;
    std::vector<float> m_data;
};

/// Makes ".wav" and ".ogg" clips and ".mixer" mixers known to `AssetKinds`. The runtime's type registration calls it.
void RegisterAudioAssetKinds();

} // namespace Runtime
