/*
 * Keeps a sound's encoded bytes for the clip's whole life and decodes them on demand. The
 * constructor reads only the format, `LoadAudioData` fills the samples and `UnloadAudioData` drops
 * them, with `m_loadState` telling which applies.
 */
#include "runtime/audio/AudioClip.h"

#include "base/Errors.h"
#include "runtime/audio/AudioDecoding.h"
#include "runtime/audio/AudioMixer.h"
#include "runtime/io/Log.h"

namespace Runtime
{

AudioClip::AudioClip(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes))
{
    try
    {
        const AudioFormat format = ReadAudioFormat(m_bytes);
        m_channels = format.channels;
        m_frequency = format.frequency;
        m_samples = format.frames;
    }
    catch (const Base::FormatError& error)
    {
        throw Base::FormatError("The audio clip " + Name() + " cannot be read: " + error.what());
    }
}

// Only `Loaded` returns early, so a call after a failure decodes again. A `FormatError` ends here
// as a log entry and a false result.
bool AudioClip::LoadAudioData()
{
    if (m_loadState == LoadState::Loaded)
        return true;
    try
    {
        m_data = DecodeAudio(m_bytes);
        m_loadState = LoadState::Loaded;
        return true;
    }
    catch (const Base::FormatError& error)
    {
        m_data.clear();
        m_loadState = LoadState::Failed;
        Log::Error("The audio clip " + Name() + " cannot be decoded: " + error.what());
        return false;
    }
}

void AudioClip::UnloadAudioData()
{
    m_data.clear();
    // `clear` alone keeps the vector's capacity; this asks for the memory back. Spans taken from
    // `Data()` are invalid afterwards.
    m_data.shrink_to_fit();
    m_loadState = LoadState::Unloaded;
}

void RegisterAudioAssetKinds()
{
    for (const char* suffix : {".wav", ".ogg"})
        AssetKinds::Register(suffix, [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
            return std::make_shared<AudioClip>(std::move(name), std::move(bytes));
        });
    AssetKinds::Register(".mixer", [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
        return std::make_shared<AudioMixer>(std::move(name), bytes);
    });
}

} // namespace Runtime
