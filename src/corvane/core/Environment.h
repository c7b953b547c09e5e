#pragma once

#include "base/Value.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <tsl/ordered_map.h>

#include <optional>
#include <string>
#include <string_view>

namespace CorvaneEngine
{

/// The process-wide engine settings with their defaults, settable by field name, and the global text map that the
/// configuration step fills from "envconf" and Lua reads.
///
/// The game settings component writes its values at start-up and the configuration step then overwrites some of them.
/// Main thread only; nothing here locks.
class Environment
{
public:
    /// The settings that the configuration and the settings component address by number.
    enum class FIELD_NAME
    {
        EDITOR_MODE = 0,
        DEBUG_MODE = 1,
        CRYPT_MODE = 2,
        UPDATE_MODE = 3,
        HOTFIX_MODE = 4,
        SDK_MODE = 5,
        GM_MODE = 6,
        PROPERTIES_MODE = 7,
        LUA_BUNDLE_MODE = 8,
        ROBOT_MODE = 9,
        FRAME_RATE = 10,
        ANIMATION_INTERVAL = 11,
        APPLICATION_NAME = 12,
        DESIGN_RESOLUTION_WIDTH = 13,
        DESIGN_RESOLUTION_HEIGHT = 14,
    };
    BOOST_DESCRIBE_NESTED_ENUM(FIELD_NAME, EDITOR_MODE, DEBUG_MODE, CRYPT_MODE, UPDATE_MODE, HOTFIX_MODE, SDK_MODE,
                               GM_MODE, PROPERTIES_MODE, LUA_BUNDLE_MODE, ROBOT_MODE, FRAME_RATE, ANIMATION_INTERVAL,
                               APPLICATION_NAME, DESIGN_RESOLUTION_WIDTH, DESIGN_RESOLUTION_HEIGHT)

    static inline bool EDITOR_MODE = false;
    static inline bool DEBUG_MODE = false;
    static inline bool CRYPT_MODE = false;
    static inline bool UPDATE_MODE = false;
    static inline bool HOTFIX_MODE = false;
    static inline bool SDK_MODE = false;
    static inline bool GM_MODE = false;
    static inline bool PROPERTIES_MODE = false;
    static inline bool LUA_BUNDLE_MODE = false;
    static inline int ROBOT_MODE = 0;
    static inline int FRAME_RATE = 0;
    static inline float ANIMATION_INTERVAL = 0;
    static inline std::string APPLICATION_NAME = "zentha";
    static inline int DESIGN_RESOLUTION_WIDTH = 0;
    static inline int DESIGN_RESOLUTION_HEIGHT = 0;

    static inline std::string RESOURCE_AUTHENTICATION_URL;
    static inline std::string LOGIN_SERVER_ADDRESS = "0.0.0.0";
    static inline int LOGIN_SERVER_PORT = 0;
    static inline std::string GAME_SERVER_ADDRESS = "0.0.0.0";
    static inline int GAME_SERVER_PORT = 0;
    static inline int CHANNEL_ID = 0;
    static inline std::string CHANNEL_GROUP_NAME;
    static inline int CHANNEL_PLATFORM_ID = 0;
    static inline std::string CHANNEL_NAME;
    static inline std::string LOCAL_VERSION;
    static inline std::string APP_VERSION;
    static inline std::string PLATFORM;

    /// The key that unscrambles the packaged Lua script bundles. It has no value in the code: the game settings
    /// component brings it from the scene data. Never log it; read it for use through `BundlePassword`.
    static inline std::string LuaBundlePassword;

    /// Every "envconf" pair, in file order.
    static inline tsl::ordered_map<std::string, std::string> GLOBAL_ENV_MAPPING;

    /// Sets the setting of that field name to `fieldValue`, which must be of its kind (a whole number for an integer
    /// setting, any number for the float). An unknown name raises `ArgumentError`, a value of another kind
    /// `CastError`; the setting then keeps its value.
    static void SetProperty(std::string_view fieldName, const Base::Value& fieldValue);
    static void SetProperty(FIELD_NAME fieldName, const Base::Value& fieldValue);

    static void SetGlobalEnv(const std::string& key, const std::string& value);
    static std::optional<std::string> GetGlobalEnv(const std::string& key);
    static void CleanupGlobalEnv();

    /// The bundle password for use; raises `InvalidStateError` while none is set.
    static const std::string& BundlePassword();

private:
    BOOST_DESCRIBE_CLASS(Environment, (),
                         (EDITOR_MODE, DEBUG_MODE, CRYPT_MODE, UPDATE_MODE, HOTFIX_MODE, SDK_MODE, GM_MODE,
                          PROPERTIES_MODE, LUA_BUNDLE_MODE, ROBOT_MODE, FRAME_RATE, ANIMATION_INTERVAL,
                          APPLICATION_NAME, DESIGN_RESOLUTION_WIDTH, DESIGN_RESOLUTION_HEIGHT,
                          RESOURCE_AUTHENTICATION_URL, LOGIN_SERVER_ADDRESS, LOGIN_SERVER_PORT, GAME_SERVER_ADDRESS,
                          GAME_SERVER_PORT, CHANNEL_ID, CHANNEL_GROUP_NAME, CHANNEL_PLATFORM_ID, CHANNEL_NAME,
                          LOCAL_VERSION, APP_VERSION, PLATFORM, LuaBundlePassword),
                         (), ())
};

} // namespace CorvaneEngine
