/*
 * Turns two small texts, the key=value configuration and the dotted version record, into engine
 * settings. For the configuration, SetEngineProperty calls ReadFile, which passes lines to
 * HandleData; that fills mDic and raises mIsReadSuccess, and the typed getters then read mDic. For
 * the version, ReadVersionTxt fetches the stored and the packaged record, compares them, may wipe
 * the data folder, and gives the chosen one to HandleVersionData. Exceptions are caught and logged
 * on both paths, so a bad text does not end the start-up.
 */
#include "game/config/GameConfigure.h"

#include "base/Files.h"
#include "base/Text.h"
#include "base/TextFormat.h"
#include "corvane/assets/DataFolder.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "corvane/update/Version.h"
#include "game/helpers/ExpressionHelper.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Log.h"

#include <filesystem>

namespace Game
{

using CorvaneEngine::Environment;

namespace
{

std::vector<std::string> LinesOf(std::string_view text)
{
    std::vector<std::string> lines;
    for (const auto& line : Base::Split(text, '\n'))
        lines.emplace_back(line);
    return lines;
}

// The text cut at "\n" with its surrounding white space gone, as the packaged texts are read.
std::vector<std::string> PackagedLines(std::string_view text)
{
    return LinesOf(Base::Trim(text));
}

std::optional<double> Number(const std::string& text)
{
    return Base::TryParseDouble(Base::Trim(text));
}

// The error_code overload does not raise, so a path that cannot be examined counts as no file, as
// a folder does.
bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

GameConfigure& GameConfigure::Instance()
{
    static std::mutex lock;
    static GameConfigure* instance = nullptr;
    if (!instance)
    {
        const std::lock_guard guard(lock);
        if (!instance)
            instance = new GameConfigure();
    }
    return *instance;
}

// A file in the data folder is used alone, without merging in the packaged text. When neither
// source exists, mDic and the flag keep what an earlier read left, which is why SetEngineProperty
// clears the flag before calling.
void GameConfigure::ReadFile()
{
    try
    {
        const std::string outside = CorvaneEngine::Resource::DATA_PATH() + "/conf/envconf.txt";
        if (IsFile(outside))
        {
            HandleData(LinesOf(Base::ReadFile(outside)));
            return;
        }
        const auto packaged = Runtime::Resources::Load<Runtime::TextAsset>("conf/envconf");
        if (!packaged)
            return;
        const auto lines = PackagedLines(packaged->Text());
        HandleData(lines);
        SaveEnvFile(lines);
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(error.what());
    }
}

// Replaces the whole map. With no list it leaves the map empty and the flag as it was; a list
// without a single usable line still counts as a successful read.
void GameConfigure::HandleData(const std::optional<std::vector<std::string>>& items)
{
    mDic.clear();
    if (!items)
        return;
    for (const auto& raw : *items)
    {
        const std::string line(Base::Trim(raw));
        if (line.empty() || line.starts_with('[') || line.starts_with('#') || line.find('=') == std::string::npos)
            continue;
        const auto parts = Base::Split(line, '=');
        // A value cannot contain '=': "Url=a?b=c" splits into three parts, is logged and is left
        // out. For "FrameRate = 30" the parts are trimmed to "FrameRate" and "30".
        if (parts.size() != 2)
        {
            Runtime::Log::Error("item============不符合===" + line);
            continue;
        }
        // The first line of a key wins.
        mDic.try_emplace(std::string(Base::Trim(parts[0])), std::string(Base::Trim(parts[1])));
    }
    mIsReadSuccess = true;
}

void GameConfigure::SaveEnvFile(const std::vector<std::string>& strInfo)
{
    if (strInfo.empty())
        return;
    // A failed write is only logged, since ReadFile has put the pairs into mDic by then.
    try
    {
        std::string content;
        for (const auto& line : strInfo)
            content += line + "\n";
        Base::WriteFileAtomically(CorvaneEngine::Resource::DATA_PATH() + "/envconf.txt", content);
        Runtime::Log::Info("写入外部完成！！！");
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(error.what());
    }
}

// An absent key and a key with an empty value give the same empty text, so the typed getters below
// use their default for both without logging.
std::string GameConfigure::GetProperty(const std::string& name) const
{
    const auto found = mDic.find(name);
    return found == mDic.end() ? std::string() : found->second;
}

int GameConfigure::GetPropertyInt(const std::string& name, int defaultvalue) const
{
    const std::string value = GetProperty(name);
    if (value.empty())
        return defaultvalue;
    if (const auto number = Base::TryParseInt32(value))
        return *number;
    Runtime::Log::Error("envconf: " + name + " is no whole number, so it stays " + std::to_string(defaultvalue));
    return defaultvalue;
}

// Reads through a double, so "1" and "1.0" are on and "0" and "2" are off. "true" is no number: it
// is logged and the default is taken.
bool GameConfigure::GetPropertyBool(const std::string& name, bool defaultvalue) const
{
    const std::string value = GetProperty(name);
    if (value.empty())
        return defaultvalue;
    if (const auto number = Number(value))
        return *number == 1;
    Runtime::Log::Error("envconf: " + name + " is no number, so it stays " + (defaultvalue ? "on" : "off"));
    return defaultvalue;
}

// Runs from GameSetting's Awake and again when the extraction has completed, so the second call
// takes up whatever configuration the data folder holds by then.
void GameConfigure::SetEngineProperty()
{
    mIsReadSuccess = false;
    ReadFile();
    if (!mIsReadSuccess)
    {
        Runtime::Log::Error("读取文件失败===");
        return;
    }
    // Cleared only after a successful read: a failed one leaves the previous settings in force,
    // and a key dropped from the text does not linger after a good one.
    Environment::CleanupGlobalEnv();
    for (const auto& [key, value] : mDic)
        Environment::SetGlobalEnv(key, value);
    // The switches default to on and the numbers to 0, so a text without "HotFix" turns
    // HOTFIX_MODE on.
    Environment::UPDATE_MODE = GetPropertyBool("UpdateMode", true);
    Environment::HOTFIX_MODE = GetPropertyBool("HotFix", true);
    Environment::SDK_MODE = GetPropertyBool("OpenSDK", true);
    Environment::FRAME_RATE = GetPropertyInt("FrameRate", 0);
    Environment::ANIMATION_INTERVAL = 0.1f;
    Environment::DESIGN_RESOLUTION_WIDTH = GetPropertyInt("DesignResolutionWidth", 0);
    Environment::DESIGN_RESOLUTION_HEIGHT = GetPropertyInt("DesignResolutionHeight", 0);
    Environment::LUA_BUNDLE_MODE = GetPropertyBool("LuaBundleMode", true);
    Environment::ROBOT_MODE = GetPropertyInt("RobotMode", 0);
    Environment::RESOURCE_AUTHENTICATION_URL = GetProperty("ResourceAuthenticationUrl");
    Environment::LOGIN_SERVER_ADDRESS = GetProperty("LoginServerAddress");
    Environment::LOGIN_SERVER_PORT = GetPropertyInt("LoginServerPort", 0);
    Environment::CHANNEL_GROUP_NAME = GetProperty("ChannelGroupName");
    Environment::CHANNEL_PLATFORM_ID = GetPropertyInt("ChannelPlatformId", 0);
}

void GameConfigure::DelResourceDataPath()
{
    CorvaneEngine::DataFolder::Wipe(CorvaneEngine::Resource::DATA_PATH());
}

// "1.4.2.d.b" gives five fields. Further fields are kept here and not used by HandleVersionData.
std::optional<std::vector<std::string>> GameConfigure::GetVersionInfoByStr(const std::string& strInfo)
{
    if (strInfo.empty())
    {
        Runtime::Log::Error("HandleVersionData()==== IsNullOrEmpty ??？");
        return std::nullopt;
    }
    std::vector<std::string> fields;
    for (const auto& field : Base::Split(strInfo, '.'))
        fields.emplace_back(field);
    if (fields.size() < 5)
    {
        Runtime::Log::Error("HandleVersionData()==== < 5 ??? ==" + std::to_string(fields.size()));
        return std::nullopt;
    }
    return fields;
}

// Only the first line counts, trimmed; when it is blank, GetVersionInfoByStr logs that and returns
// no record.
std::optional<std::vector<std::string>> GameConfigure::GetVersionFromOutPath(const std::string& strPath)
{
    // A file without a line holds no record; it is not an empty one.
    const std::string text = Base::ReadFile(strPath);
    if (text.empty())
        return std::nullopt;
    return GetVersionInfoByStr(std::string(Base::Trim(LinesOf(text).front())));
}

std::optional<std::vector<std::string>> GameConfigure::GetVersionFromResources()
{
    const auto packaged = Runtime::Resources::Load<Runtime::TextAsset>("conf/version");
    if (!packaged)
    {
        Runtime::Log::Info("读取 配置文件 null == textAsset");
        return std::nullopt;
    }
    const auto lines = PackagedLines(packaged->Text());
    return GetVersionInfoByStr(lines.empty() ? std::string() : std::string(Base::Trim(lines.front())));
}

void GameConfigure::HandleVersionData(const std::vector<std::string>& stritems)
{
    if (stritems.empty())
    {
        Runtime::Log::Error("HandleVersionData()==== null？？？ ==");
        return;
    }
    if (stritems.size() < 5)
    {
        Runtime::Log::Error("HandleVersionData()==== < 5 ??? ==" + std::to_string(stritems.size()));
        return;
    }
    // Read every field before one is set, so that a record is taken whole or not at all.
    const int major = Base::ParseInt32(stritems[0]);
    const int minor = Base::ParseInt32(stritems[1]);
    const int revise = Base::ParseInt32(stritems[2]);
    CorvaneEngine::Version::APPLICATION_MAJOR = major;
    CorvaneEngine::Version::APPLICATION_MINOR = minor;
    CorvaneEngine::Version::APPLICATION_REVISE = revise;
    CorvaneEngine::Version::APPLICATION_DATE = stritems[3];
    CorvaneEngine::Version::APPLICATION_LETTER = stritems[4];
}

// Without the check, a stored file rules out the packaged record and no folder is wiped. With it,
// the branches below also decide whether the data folder survives.
void GameConfigure::ReadVersionTxt(bool isNeedCheckUnPack)
{
    try
    {
        const std::string stored = CorvaneEngine::Resource::DATA_PATH() + "/" + CorvaneEngine::Version::FILE_NAME;
        if (!IsFile(stored))
        {
            if (isNeedCheckUnPack)
                DelResourceDataPath();
            if (const auto packaged = GetVersionFromResources())
                HandleVersionData(*packaged);
            return;
        }
        const auto out = GetVersionFromOutPath(stored);
        // Both records are in memory before a branch can wipe the folder that holds the stored
        // one.
        const auto packaged = GetVersionFromResources();
        if (!isNeedCheckUnPack)
        {
            if (out)
                HandleVersionData(*out);
            return;
        }
        if (!out)
        {
            DelResourceDataPath();
            if (packaged)
                HandleVersionData(*packaged);
            return;
        }
        if (!packaged)
        {
            HandleVersionData(*out);
            return;
        }
        // MINOR outranks REVISE; MAJOR, DATE and LETTER take no part.
        const int storedMinor = Base::ParseInt32((*out)[1]);
        const int storedRevise = Base::ParseInt32((*out)[2]);
        const int packagedMinor = Base::ParseInt32((*packaged)[1]);
        const int packagedRevise = Base::ParseInt32((*packaged)[2]);
        // Stored 1.4.7 against packaged 1.5.0: 5 > 4, so the folder is wiped and the packaged
        // record taken, though 0 < 7. Equal numbers keep the stored record, so an unchanged
        // package does not wipe the folder at the next start.
        if (packagedMinor > storedMinor || (packagedMinor == storedMinor && packagedRevise > storedRevise))
        {
            DelResourceDataPath();
            HandleVersionData(*packaged);
        }
        else
        {
            HandleVersionData(*out);
        }
    }
    catch (const std::exception& error)
    {
        Runtime::Log::Error(error.what());
    }
}

std::string GameConfigure::GetAssetStreamsVersionFilePath() const
{
    return ExpressionHelper::GetPlatFormStreamingAssetsPath() + "/" + CorvaneEngine::Version::FILE_NAME;
}

} // namespace Game
