/*
 * Serves script text to the Lua host from loose files or from bundles unscrambled into memory.
 * `AddFrameworkBundle` fills a map keyed by bundle name, and `ReadFrameworkFile` picks one key
 * from the module's first folder, so a module is found only once its bundle has been added.
 * `Dispose` unloads the bundles and then drops the search patterns.
 */
#include "game/lua/LuaLoader.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "base/Text.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/io/Log.h"

#include <filesystem>

namespace Game
{

namespace
{
std::string WithoutSuffix(const std::string& bundleName)
{
    constexpr std::string_view suffix = ".assetpack";
    return bundleName.ends_with(suffix) ? bundleName.substr(0, bundleName.size() - suffix.size()) : bundleName;
}
} // namespace

// Drops the bundle pointers without calling `Unload` on them; `Dispose` does that, so it belongs
// before destruction.
LuaLoader::~LuaLoader() = default;

std::string LuaLoader::encryptbyte(std::string_view content, std::string_view key)
{
    if (key.empty())
        throw Base::ArgumentError("A script bundle cannot be unscrambled with an empty key");
    std::string result(content);
    // With a three-byte key, content byte 4 meets key byte 4 % 3 = 1. The modulo is why an empty
    // key is refused above.
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(result[i] ^ key[i % key.size()]);
    return result;
}

void LuaLoader::AddFrameworkBundle(const std::string& bundleName)
{
    // Only the path is lowered. The map key keeps the caller's case, while `ReadFrameworkFile`
    // asks for lower-case keys, so names should be passed in lower case.
    const std::string path = CorvaneEngine::Resource::DATA_PATH() + "/" + Base::ToLowerAscii(bundleName);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;
    // A bundle that cannot be opened is absent, as a missing one is: its modules may still come from the search
    // folders, and the start goes on. Its one line says which bundle, and the likely cause.
    const std::string& password = CorvaneEngine::Environment::LuaBundlePassword;
    if (password.empty())
    {
        Runtime::Log::Error("The script bundle " + path +
                            " cannot be opened: the Lua bundle password is missing (GameSetting's LuaBundlePassword "
                            "in the scene)");
        return;
    }
    auto bytes = encryptbyte(Base::ReadFile(path), password);
    try
    {
        auto bundle = Runtime::AssetBundle::OpenFromMemory(std::move(bytes), WithoutSuffix(bundleName));
        m_frameworkZipMap[WithoutSuffix(bundleName)] = std::move(bundle);
    }
    catch (const Base::Error& error)
    {
        Runtime::Log::Error("The script bundle " + path +
                            " cannot be opened: the Lua bundle password is missing or wrong (GameSetting's "
                            "LuaBundlePassword must be the text the bundles were packed with): " +
                            error.what());
    }
}

// Takes the name with or without its suffix: "lua_game.assetpack" and "lua_game" reach the same
// entry.
void LuaLoader::ClearFrameworkBundle(const std::string& bundleName)
{
    const auto found = m_frameworkZipMap.find(WithoutSuffix(bundleName));
    if (found == m_frameworkZipMap.end())
        return;
    found->second->Unload(true);
    m_frameworkZipMap.erase(found);
}

void LuaLoader::ClearAllFrameworkBundle()
{
    for (const auto& [_, bundle] : m_frameworkZipMap)
        bundle->Unload(true);
    m_frameworkZipMap.clear();
}

std::optional<std::string> LuaLoader::ReadFrameworkFile(std::string_view fileName)
{
    std::string prefix;
    std::string name(fileName);
    // "Game/ui/main" gives the prefix "game" and the name "main"; the folders between are dropped,
    // so file names must be unique within a bundle. A name without a folder, or with its first
    // slash at the start, keeps an empty prefix and goes to lua_base.
    if (const auto slash = name.find('/'); slash != std::string::npos && slash > 0)
    {
        prefix = Base::ToLowerAscii(name.substr(0, slash));
        name = name.substr(name.rfind('/') + 1);
    }
    if (!name.ends_with(".lua"))
        name += ".lua";
    const std::string key = prefix == "corvane" ? "corvane"
                            : prefix == "game"  ? "lua_game"
                            : prefix == "data"  ? "lua_data"
                                                : "lua_base";
    const auto found = m_frameworkZipMap.find(key);
    if (found == m_frameworkZipMap.end())
        return std::nullopt;
    const auto script = found->second->LoadAsset<Runtime::TextAsset>(name);
    if (!script)
    {
        Runtime::Log::Info(prefix + "_" + name);
        return std::nullopt;
    }
    std::string bytes = script->Bytes();
    // Taken once: the asset leaves memory as soon as its bytes are out.
    script->Unload();
    return bytes;
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view fileName)
{
    // A loose file overrides the bundled script of the same module, even when the file is empty,
    // because the test is for a present result and not for content.
    if (auto content = LuaFileSearch::ReadFile(fileName))
        return content;
    return ReadFrameworkFile(fileName);
}

void LuaLoader::Dispose()
{
    ClearAllFrameworkBundle();
    LuaFileSearch::Dispose();
}

} // namespace Game
