#pragma once

#include <tsl/ordered_map.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Game
{

/// The start-up's configuration: reads "envconf" (key=value lines; from "conf/envconf.txt" in the data folder, else
/// the packaged text "conf/envconf") into the engine settings and the map that Lua reads, and chooses the version
/// record between the packaged and the stored copy, wiping the data folder when the packaged one is newer.
///
/// A switch is on exactly when its value reads as the number 1; a value that does not read as a number is logged
/// and the key's default taken. Main thread only.
class GameConfigure
{
public:
    /// Made on first use, under a lock.
    static GameConfigure& Instance();

    void ReadFile();
    void HandleData(const std::optional<std::vector<std::string>>& items);
    void SaveEnvFile(const std::vector<std::string>& strInfo);

    std::string GetProperty(const std::string& name) const;
    int GetPropertyInt(const std::string& name, int defaultvalue) const;
    bool GetPropertyBool(const std::string& name, bool defaultvalue) const;

    /// Reads "envconf" and pushes its pairs and its thirteen keys into the engine settings.
    void SetEngineProperty();

    /// Loads the newer of the packaged and the stored version record; with `isNeedCheckUnPack`, a newer package, or
    /// a stored record that is missing or cannot be read, wipes the data folder first.
    void ReadVersionTxt(bool isNeedCheckUnPack);
    void DelResourceDataPath();
    std::optional<std::vector<std::string>> GetVersionFromOutPath(const std::string& strPath);
    std::optional<std::vector<std::string>> GetVersionFromResources();
    std::optional<std::vector<std::string>> GetVersionInfoByStr(const std::string& strInfo);
    /// Takes the record into `Version` whole, or not at all.
    void HandleVersionData(const std::vector<std::string>& stritems);

    /// Where the packaged streaming-assets copy of the version record is, for the platform.
    std::string GetAssetStreamsVersionFilePath() const;

    bool IsReadSuccess() const { return mIsReadSuccess; }

    /// The streaming-assets copy of the version record; the start-up leaves it empty, so it takes no part.
    std::string mAssetStreamsVersionText;

private:
    GameConfigure() = default;

    tsl::ordered_map<std::string, std::string> mDic;
    bool mIsReadSuccess = false;
};

} // namespace Game
