#pragma once

#include "game/lua/LuaFileSearch.h"

#include <map>
#include <memory>
#include <string>

namespace Runtime
{
class AssetBundle;
}

namespace Game
{

/// The host's script source: the search folders first, then the four scrambled script bundles held in memory.
///
/// A script bundle is an asset bundle whose every byte is XORed with the bundle password, byte i with key byte
/// i modulo the key's length. Inside, each script is a text asset named by its file name alone.
class LuaLoader : public LuaFileSearch
{
public:
    ~LuaLoader() override;

    /// Reads "<data folder>/<lower-case name>", unscrambles it with the bundle password and holds the bundle under the
    /// name without ".assetpack". A missing file or a failed load leaves nothing held and reports nothing.
    void AddFrameworkBundle(const std::string& bundleName);
    /// Unloads the bundle held under the name, with every asset taken from it.
    void ClearFrameworkBundle(const std::string& bundleName);
    void ClearAllFrameworkBundle();
    /// The script of a module from the bundle that its prefix names: "corvane", "game" (lua_game), "data" (lua_data),
    /// anything else lua_base.
    std::optional<std::string> ReadFrameworkFile(std::string_view fileName);

    std::optional<std::string> ReadFile(std::string_view fileName) override;
    void Dispose() override;

    /// XOR with the UTF-8 bytes of `key`; the same call scrambles and unscrambles. An empty key raises.
    static std::string encryptbyte(std::string_view content, std::string_view key);

    bool HoldsBundle(const std::string& key) const { return m_frameworkZipMap.contains(key); }

private:
    std::map<std::string, std::shared_ptr<Runtime::AssetBundle>> m_frameworkZipMap;
};

} // namespace Game
