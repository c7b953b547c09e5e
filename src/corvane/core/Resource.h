#pragma once

#include <string>

namespace CorvaneEngine
{

/// The roots of every file path of the engine layer, the platform's name, and fixed file and folder names. The paths
/// come from the running application and are worked out at each read.
class Resource
{
public:
    static constexpr const char* ASSETS_DIR = "StreamingAssets";

    static constexpr const char* RESOURCE_TEMP_FILE = "assets.tmp";
    static constexpr const char* RESOURCE_BOOT_FILE = "assets.txt";
    static constexpr const char* RESOURCE_VERSION_FILE = "version.txt";
    static constexpr const char* RESOURCE_ENVIRONMENT_FILE = "envconf";

    // The four Lua script bundles.
    static constexpr const char* RESOURCE_DATA_LIBRARY = "lua_data.assetpack";
    static constexpr const char* RESOURCE_GAME_LIBRARY = "lua_game.assetpack";
    static constexpr const char* RESOURCE_CORVANE_LIBRARY = "corvane.assetpack";
    static constexpr const char* RESOURCE_BASE_LIBRARY = "lua_base.assetpack";

    struct STANDARD_DIRECTORY_NAME
    {
        static constexpr const char* CONFIG = "conf";
        static constexpr const char* UI = "ui";
        static constexpr const char* MAP = "map";
        static constexpr const char* MODEL = "model";
        static constexpr const char* EFFECT = "effect";
    };

    struct SUFFIX_NAME
    {
        static constexpr const char* PNG = ".png";
        static constexpr const char* DDS = ".dds";
        static constexpr const char* MAT = ".mat";
        static constexpr const char* FBX = ".fbx";
        static constexpr const char* CONTROLLER = ".controller";
        static constexpr const char* ANIMATION = ".anim";
        static constexpr const char* MP3 = ".mp3";
        static constexpr const char* OGG = ".ogg";
        static constexpr const char* SCENEFILE = ".scenefile";
        /// Every engine-layer asset bundle.
        static constexpr const char* ASSETPACK = ".assetpack";
        static constexpr const char* CS = ".cs";
        static constexpr const char* JS = ".js";
        static constexpr const char* LUA = ".lua";
        static constexpr const char* BYTES = ".bytes";
        static constexpr const char* SHADER = ".shader";
        static constexpr const char* PB = ".pb";
        static constexpr const char* DLL = ".dll";
        static constexpr const char* SO = ".so";
        static constexpr const char* A = ".a";
        static constexpr const char* TXT = ".txt";
        static constexpr const char* CSV = ".csv";
        static constexpr const char* XML = ".xml";
        static constexpr const char* JSON = ".json";
        static constexpr const char* PLIST = ".plist";
        /// The engine's object templates.
        static constexpr const char* TEMPLATE = ".template";
    };

    /// The writable data folder: on a phone the persistent-data folder + "/" + the lower-case application name; in the
    /// editor the application data folder + "/../" + that name; elsewhere the application data folder +
    /// "/StreamingAssets". Raises `ArgumentError` when the name would not stay inside its folder.
    static std::string DATA_PATH();
    /// The packaged read-only content: "jar:file://" + the application data folder + "!/assets" on Android, that
    /// folder + "/Raw" on iOS, that folder + "/StreamingAssets" elsewhere.
    static std::string APPLICATION_CONTENT_PATH();
    /// `DATA_PATH()` + "/cache".
    static std::string CACHE_DATA_PATH();
    /// "android", "ios" or "win".
    static std::string APPLICATION_PLAT_NAME();
};

} // namespace CorvaneEngine
