#pragma once

#include "runtime/assets/Package.h"
#include "runtime/device/Platform.h"
#include "runtime/device/Preferences.h"
#include "runtime/scene/World.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Runtime
{

class InputScript;

struct ApplicationSettings
{
    /// The package: a folder or a zip file. Its path is the application data folder.
    std::string packagePath;
    /// The player's home: "files/", "cache/", "preferences.json", "outside-calls.jsonl".
    std::string homePath;
    PlatformKind platform = PlatformKind::Android;
    DeviceInfo device;
    std::string productName = "zentha";
    std::string identifier = "com.zentha.game";
    std::string version = "1.0.0";
    /// The most bytes of one package file read into memory: a larger file is a bad package, not an abort.
    std::uint64_t packageFileLimit = Package::DefaultFileLimit;
};

/// The running application: the one world, its clocks, the preferences, the package and the platform's facts. Exactly
/// one exists while the client runs (the player makes it; a test may make its own), and `Current` reaches it from
/// anywhere on the main thread.
class Application
{
public:
    explicit Application(ApplicationSettings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Raises `InvalidStateError` when no application exists.
    static Application& Current();
    static bool Exists();

    const ApplicationSettings& Settings() const { return m_settings; }
    World& GetWorld() { return *m_world; }
    Clock& GetClock() { return m_world->GetClock(); }
    Preferences& GetPreferences() { return m_preferences; }
    Package& GetPackage() { return *m_package; }
    const DeviceInfo& Device() const { return m_settings.device; }
    PlatformKind Platform() const { return m_settings.platform; }
    /// The screen's sleep time-out (`SleepTimeout`), the system's own until someone sets it.
    int ScreenSleepTimeout() const { return m_sleepTimeout; }
    void SetScreenSleepTimeout(int timeout) { m_sleepTimeout = timeout; }
    bool IsMobilePlatform() const;

    // The folders, as the platform names them.
    /// The application data folder: the package's path.
    const std::string& DataPath() const { return m_settings.packagePath; }
    /// The home's "files" folder.
    std::string PersistentDataPath() const;
    /// The home's "cache" folder.
    std::string TemporaryCachePath() const;
    /// The package's "assets" folder under the platform's name for it: "jar:file://<data>!/assets" on Android,
    /// "<data>/Raw" on iOS, "<data>/StreamingAssets" elsewhere. `Package` reads all three forms.
    std::string StreamingAssetsPath() const;

    /// Loads "scenes/<name>.json" of the package into the world, as the first scene: it becomes the scene in which
    /// objects are created, and what its objects' hooks choose instead is kept. Raises `FormatError` or `FileError`.
    void LoadScene(const std::string& name);

    /// One frame: the clocks move by `realSeconds`, the input script's lines of the frame arrive, then the world's
    /// update and late update run.
    void RunFrame(double realSeconds, InputScript* input = nullptr);

    /// The orderly end: focus lost, pause, quit, every object destroyed, the preferences saved. Runs once; the
    /// destructor runs it too.
    void End();

    /// Asks for the orderly end of the run after the current frame.
    static void Quit();
    bool QuitRequested() const { return m_quitRequested; }
    /// Whether the orderly end has begun: no frame follows.
    bool HasEnded() const { return m_ended; }

private:
    ApplicationSettings m_settings;
    std::unique_ptr<Package> m_package;
    Preferences m_preferences;
    std::unique_ptr<World> m_world;
    int m_sleepTimeout = SleepTimeout::SystemSetting;
    bool m_quitRequested = false;
    bool m_ended = false;
};

} // namespace Runtime
