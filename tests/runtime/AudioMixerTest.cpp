/*
 * Parses a small tree of mixer groups from JSON and checks lookup by path, volumes reached through
 * exposed names, and refusal of malformed files. A group's path joins the names from the root down
 * with slashes, and an exposed name is a second way to the volume of the group that declares it.
 */
#include "runtime/audio/AudioMixer.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

using Runtime::AudioMixer;

namespace
{

// Two groups are called Music at different depths, so a lookup by that name has to return both.
// Speech exposes no parameter.
const char* const mixerJson = R"({"name": "Master", "children": [
    {"name": "Music", "volume": -6, "exposed": "MusicVolume", "children": [{"name": "Theme"}]},
    {"name": "Effect", "exposed": "EffectVolume", "children": [{"name": "Music"}]},
    {"name": "Speech"}]})";

// Turns the matches into paths, which tell apart groups of the same name and keep the order of the
// result.
std::vector<std::string> Paths(const AudioMixer& mixer, std::string_view subPath)
{
    std::vector<std::string> paths;
    for (const auto& group : mixer.FindMatchingGroups(subPath))
        paths.push_back(group->Path());
    return paths;
}

using Texts = std::vector<std::string>;

} // namespace

// The match is on whole names at the end of a path: "Music" finds Master/Effect/Music but not
// Master/Music/Theme, where it stands in the middle.
TEST(AudioMixer, FindsGroupsByTheEndOfTheirPathInTheFilesOrder)
{
    const AudioMixer mixer("MasterMixer", mixerJson);
    EXPECT_EQ(Paths(mixer, "Music"), (Texts{"Master/Music", "Master/Effect/Music"}));
    EXPECT_EQ(Paths(mixer, "Effect/Music"), Texts{"Master/Effect/Music"});
    EXPECT_EQ(Paths(mixer, "Master"), Texts{"Master"});
    EXPECT_EQ(Paths(mixer, "usic"), Texts{}) << "whole names only";
    EXPECT_EQ(Paths(mixer, ""), Texts{});
    EXPECT_EQ(mixer.FindMatchingGroups("Theme").at(0)->Name(), "Theme");
}

TEST(AudioMixer, ExposedParametersAreTheVolumesOfTheirGroups)
{
    AudioMixer mixer("MasterMixer", mixerJson);
    // The result is an optional, so an unknown name would fail this comparison and not pass as
    // some number.
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), -6.0f);
    EXPECT_EQ(mixer.GetFloat("EffectVolume"), 0.0f) << "a volume defaults to 0 dB";
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -20));
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), -20.0f);
    // Reads the volume through the group to show that SetFloat changed the group itself and not a
    // separate copy.
    EXPECT_EQ(mixer.FindMatchingGroups("Master/Music").at(0)->Volume(), -20.0f);

    EXPECT_FALSE(mixer.SetFloat("SpeechVolume", 3)) << "the speech group exposes nothing";
    EXPECT_EQ(mixer.GetFloat("SpeechVolume"), std::nullopt);
}

// Each text breaks one rule, such as a missing or empty name, a value of the wrong type, or an
// exposed name used twice, which would leave SetFloat with two groups to choose from.
TEST(AudioMixer, RefusesAFileOfAnotherForm)
{
    for (const char* json : {
             "[]",
             R"({"children": []})",
             R"({"name": ""})",
             R"({"name": "Master", "volume": "loud"})",
             R"({"name": "Master", "exposed": 3})",
             R"({"name": "Master", "children": {}})",
             R"({"name": "Master", "children": [{"volume": 0}]})",
             R"({"name": "Master", "exposed": "V", "children": [{"name": "A", "exposed": "V"}]})",
             "{",
         })
        EXPECT_THROW(AudioMixer("bad", json), Base::FormatError) << json;
}
