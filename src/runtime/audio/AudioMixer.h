#pragma once

#include "runtime/assets/Asset.h"

#include <boost/json/fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime
{

class AudioMixer;

/// One group of a mixer, to which audio sources send their output. Its volume is an attenuation in decibels.
class AudioMixerGroup : public Base::Object
{
public:
    AudioMixerGroup(std::string name, std::string path, float volume)
        : m_name(std::move(name)), m_path(std::move(path)), m_volume(volume)
    {}

    const std::string& Name() const { return m_name; }
    /// The names from the mixer's top group down, joined by '/': "Master/Music".
    const std::string& Path() const { return m_path; }
    float Volume() const { return m_volume; }

private:
    friend class AudioMixer;

    std::string m_name;
    std::string m_path;
    float m_volume;
};

/// A ".mixer" asset: a tree of groups and the parameters it exposes to scripts, each of which is the volume of one
/// group. The file is JSON; the top object is the top group:
///
///     {"name": "Master", "children": [{"name": "Music", "volume": -6, "exposed": "MusicVolume"}]}
///
/// A group's "volume" defaults to 0 dB, "children" and "exposed" to none.
class AudioMixer : public Asset
{
public:
    /// Raises `FormatError` for text of another form, and for a parameter name that two groups expose.
    AudioMixer(std::string name, std::string_view json);

    /// The groups whose path is `subPath` or ends with '/' and `subPath`, in the file's order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
    /// False, changing nothing, for a parameter that the mixer does not expose.
    bool SetFloat(std::string_view parameter, float value);
    /// None for a parameter that the mixer does not expose.
    std::optional<float> GetFloat(std::string_view parameter) const;

private:
    void Read(const boost::json::value& value, const std::string& parentPath);
    AudioMixerGroup* Exposing(std::string_view parameter) const;

    std::vector<std::shared_ptr<AudioMixerGroup>> m_groups;
    std::vector<std::pair<std::string, AudioMixerGroup*>> m_exposed;
};

} // namespace Runtime
