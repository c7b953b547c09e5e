/*
 * Decides which script bundles need restoring by two tests in order of cost: the listed digest
 * first, then a full trial read with the password. A bundle is reported only when the digest
 * differs and the trial read fails or cannot be made. Both methods turn a `Base::Error` into a
 * result, so the start can go on.
 */
#include "game/lua/ScriptBundleCheck.h"

#include "base/Digest.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Text.h"
#include "base/Zip.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "corvane/update/ResourceList.h"
#include "game/lua/LuaLoader.h"
#include "runtime/io/Log.h"

#include <filesystem>

namespace Game
{

using CorvaneEngine::Resource;
using CorvaneEngine::ResourceList;

bool ScriptBundleCheck::Readable(const std::string& bytes, const std::string& password)
{
    try
    {
        const auto archive = Base::ZipArchive::FromBytes(LuaLoader::encryptbyte(bytes, password));
        // The content read is thrown away; reading serves only to make a broken entry raise. Names
        // ending in '/' are folders, which hold no data to check.
        for (std::size_t i = 0; i < archive.EntryCount(); ++i)
            if (!archive.EntryName(i).ends_with('/'))
                archive.Read(i);
        return true;
    }
    catch (const Base::Error&)
    {
        return false;
    }
}

std::vector<std::string> ScriptBundleCheck::Damaged(const std::string& dataFolder)
{
    // Declared outside the try, so bundles already found damaged are still returned when a later
    // one raises.
    std::vector<std::string> damaged;
    try
    {
        // The hot update reads the backup when a crash left the list missing; so does this.
        std::error_code error;
        std::string list = dataFolder + "/" + ResourceList::UPDATED_FILE;
        if (!std::filesystem::exists(list, error))
            list = dataFolder + "/" + ResourceList::UPDATED_BACKUP_FILE;
        const auto listed = ResourceList::Load(list, [](std::string_view, const std::string&) {});
        const std::string& password = CorvaneEngine::Environment::LuaBundlePassword;
        for (const char* name : {Resource::RESOURCE_CORVANE_LIBRARY, Resource::RESOURCE_DATA_LIBRARY,
                                 Resource::RESOURCE_GAME_LIBRARY, Resource::RESOURCE_BASE_LIBRARY})
        {
            const std::string path = dataFolder + "/" + name;
            const auto entry = listed.find(name);
            // The `error` argument keeps the file system call from throwing its own exception
            // type, which the catch below does not take.
            if (entry == listed.end() || !std::filesystem::is_regular_file(path, error))
                continue;
            const std::string bytes = Base::ReadFile(path);
            // Hex digits may be written in either case, hence the comparison without case. A match
            // spares the unscrambling and the read of every entry.
            if (Base::EqualsIgnoreCaseAscii(Base::Md5Hex(bytes), entry->second.md5))
                continue;
            // Without a password nothing can be read, and the digest alone tells.
            if (!password.empty() && Readable(bytes, password))
                continue;
            damaged.emplace_back(name);
        }
    }
    catch (const Base::Error& error)
    {
        Runtime::Log::Warning(std::string("The script bundles of the data folder cannot be checked: ") + error.what());
    }
    return damaged;
}

} // namespace Game
