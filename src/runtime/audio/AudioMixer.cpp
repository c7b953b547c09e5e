/*
 * Builds a mixer's groups from JSON in one recursive walk and finds them again by path or by
 * exposed parameter. The constructor parses the text and hands the top value to `Read`, which
 * lists a group before it descends into its children, so `m_groups` stands in file order.
 * `m_exposed` keeps raw pointers to groups that `m_groups` owns, and they hold because no group is
 * removed here. `SetFloat` and `GetFloat` both go through `Exposing` to reach a group's volume.
 */
#include "runtime/audio/AudioMixer.h"

#include "base/Errors.h"
#include "base/Json.h"

#include <boost/json.hpp>

#include <algorithm>

namespace Runtime
{

namespace
{

const boost::json::value* Member(const boost::json::object& object, std::string_view key)
{
    return object.if_contains(key);
}

} // namespace

AudioMixer::AudioMixer(std::string name, std::string_view json) : Asset(std::move(name))
{
    // Parsed outside the `try`, so only the errors that `Read` raises are rewritten to carry the
    // mixer's name.
    const boost::json::value top = Base::ParseJson(json);
    try
    {
        Read(top, "");
    }
    catch (const Base::FormatError& error)
    {
        throw Base::FormatError("The mixer " + Name() + " cannot be read: " + error.what());
    }
}

void AudioMixer::Read(const boost::json::value& value, const std::string& parentPath)
{
    // A value that is no object leaves both pointers null, so the one test below covers it
    // together with a missing, non-text or empty name.
    const auto* object = value.if_object();
    const auto* name = object ? Member(*object, "name") : nullptr;
    if (!name || !name->is_string() || name->as_string().empty())
        throw Base::FormatError("a group is no object with a name");
    const std::string groupName(name->as_string());
    // The top group comes with an empty parent path and so gets no leading '/'; "Music" below
    // "Master" becomes "Master/Music".
    const std::string path = parentPath.empty() ? groupName : parentPath + "/" + groupName;

    float volume = 0;
    if (const auto* given = Member(*object, "volume"))
    {
        if (!given->is_number())
            throw Base::FormatError("the volume of " + path + " is no number");
        volume = static_cast<float>(given->to_number<double>());
    }
    auto group = std::make_shared<AudioMixerGroup>(groupName, path, volume);
    m_groups.push_back(group);

    if (const auto* exposed = Member(*object, "exposed"))
    {
        if (!exposed->is_string())
            throw Base::FormatError("the parameter of " + path + " is no text");
        const std::string parameter(exposed->as_string());
        // Checked before the entry is added, because `Exposing` returns the first match and a
        // second group of that name could not be reached.
        if (Exposing(parameter))
            throw Base::FormatError("two groups expose " + parameter);
        m_exposed.emplace_back(parameter, group.get());
    }
    if (const auto* children = Member(*object, "children"))
    {
        if (!children->is_array())
            throw Base::FormatError("the children of " + path + " are no list");
        for (const auto& child : children->as_array())
            Read(child, path);
    }
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    if (subPath.empty())
        return found;
    for (const auto& group : m_groups)
    {
        const std::string_view path = group->Path();
        // For "Music", the path "Master/Music" matches, since the character at 12 - 5 - 1 = 6 is
        // '/'; "Master/GameMusic" does not, as an 'e' stands there. The size test comes first to
        // keep that index from wrapping below zero.
        if (path == subPath ||
            (path.size() > subPath.size() && path.ends_with(subPath) && path[path.size() - subPath.size() - 1] == '/'))
            found.push_back(group);
    }
    return found;
}

AudioMixerGroup* AudioMixer::Exposing(std::string_view parameter) const
{
    const auto found =
        std::find_if(m_exposed.begin(), m_exposed.end(), [&](const auto& entry) { return entry.first == parameter; });
    return found == m_exposed.end() ? nullptr : found->second;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value)
{
    AudioMixerGroup* group = Exposing(parameter);
    if (!group)
        return false;
    group->m_volume = value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const
{
    const AudioMixerGroup* group = Exposing(parameter);
    if (!group)
        return std::nullopt;
    return group->m_volume;
}

} // namespace Runtime
