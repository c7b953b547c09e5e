#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Game
{

/// The editor-set switches and versions of the game, pushed into the engine settings when the component is created;
/// "envconf" is read in between and may replace some of them. The bundle password of the packaged script bundles is
/// one of its fields, so that no build of the program holds it.
class GameSetting : public Runtime::Component
{
public:
    bool EditorMode = false;
    bool DebugMode = false;
    std::string ApplicationName = "unknown";
    bool HotFix = false;
    bool OpenSDK = false;
    bool OpenGM = false;
    int RobotMode = 0;
    std::string LocalVersion = "1";
    std::string AppVersion = "1";
    std::string Platform = "android";
    /// Never logged.
    std::string LuaBundlePassword;

    /// The data folder is named after the application, and a newer package wipes that folder: raises
    /// `ArgumentError` for a name that would not stay inside the persistent-data folder ("", ".", "..", "../x", an
    /// absolute path, a NUL).
    static void CheckApplicationName(const std::string& name);

protected:
    void Awake() override;

private:
    BOOST_DESCRIBE_CLASS(GameSetting, (Runtime::Component),
                         (EditorMode, DebugMode, ApplicationName, HotFix, OpenSDK, OpenGM, RobotMode, LocalVersion,
                          AppVersion, Platform, LuaBundlePassword),
                         (), ())
};

} // namespace Game
