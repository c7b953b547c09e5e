#include "corvane/assets/DataFolder.h"

#include "base/Errors.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Resource.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace CorvaneEngine
{

namespace
{

// Links and "..", as the file system resolves them, so that two spellings of one folder compare equal.
fs::path Resolved(const std::string& path)
{
    std::error_code error;
    const auto resolved = fs::weakly_canonical(fs::absolute(path), error);
    return error ? fs::absolute(path).lexically_normal() : resolved;
}

bool IsWithin(const fs::path& inner, const fs::path& outer)
{
    const auto relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

// The folder by a spelling that ends in its own name. Through a trailing "/" or "/." the removal would follow a link
// that stands in the folder's place and empty the folder it points to; and "." itself cannot be removed.
std::string EndingInItsName(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.ends_with("/.")))
        folder.pop_back();
    return folder;
}

} // namespace

bool DataFolder::HoldsPackage(const std::string& folder)
{
    const auto& package = Runtime::Application::Current().GetPackage();
    std::vector<std::string> guarded = {package.Path(), package.Path() + "/assets"};
    // The packaged content under the platform's name, unless it is an address inside the package file.
    if (const std::string content = Resource::APPLICATION_CONTENT_PATH(); !content.starts_with("jar:"))
        guarded.push_back(content);
    const auto target = Resolved(folder);
    for (const auto& path : guarded)
        if (IsWithin(Resolved(path), target))
            return true;
    return false;
}

bool DataFolder::HoldsHome(const std::string& folder)
{
    const auto& application = Runtime::Application::Current();
    const auto target = Resolved(folder);
    for (const auto& path :
         {application.Settings().homePath, application.PersistentDataPath(), application.TemporaryCachePath()})
        if (IsWithin(Resolved(path), target))
            return true;
    return false;
}

bool DataFolder::Wipe(const std::string& folder)
{
    // Off phones the platform puts the data folder on the packaged content itself: nothing to delete, and no fault.
    if (const std::string content = Resource::APPLICATION_CONTENT_PATH();
        !content.starts_with("jar:") && Resolved(folder) == Resolved(content))
    {
        Debugger::LogInfo("The data folder " + folder + " is the packaged content on this platform; it is not deleted");
        return false;
    }
    if (HoldsPackage(folder))
    {
        Debugger::LogError("The data folder " + folder + " is or holds the packaged content; it is not deleted");
        return false;
    }
    if (HoldsHome(folder))
    {
        Debugger::LogError("The data folder " + folder + " is or holds the home's own folders; it is not deleted");
        return false;
    }
    std::error_code error;
    fs::remove_all(EndingInItsName(folder), error);
    if (error)
        throw Base::FileError("Cannot delete the folder " + folder + ": " + error.message());
    return true;
}

} // namespace CorvaneEngine
