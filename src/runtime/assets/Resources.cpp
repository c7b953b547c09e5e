/*
 * Finds files below the package's "resources/" folder by a path without suffix and has
 * `AssetKinds` make assets of them. Both loads work on the current application's package and keep
 * no cache, so the file is read again on each call.
 */
#include "runtime/assets/Resources.h"

#include "base/Files.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"

namespace Runtime
{

std::shared_ptr<Asset> Resources::Load(std::string_view path)
{
    if (!Base::IsSafeRelativeName(path))
        return nullptr;
    auto& package = Application::Current().GetPackage();
    const std::string wanted = "resources/" + std::string(path);
    // Lists the parent folder, "resources/conf" for "conf/envconf". The listing is sorted and
    // includes sub-folders, so the first match wins, and the search for a later '/' rejects
    // "resources/conf/envconf.d/a.txt".
    for (const auto& file : package.List(wanted.substr(0, wanted.rfind('/'))))
    {
        // "resources/conf/envconf.txt" for "conf/envconf", but not "resources/conf/envconf2.txt".
        if (!file.starts_with(wanted) || file.size() == wanted.size() || file[wanted.size()] != '.' ||
            file.find('/', wanted.size()) != std::string::npos)
            continue;
        return AssetKinds::Make(file, package.Read(file));
    }
    return nullptr;
}

std::vector<std::shared_ptr<Asset>> Resources::LoadAll(std::string_view path)
{
    std::vector<std::shared_ptr<Asset>> assets;
    if (!Base::IsSafeRelativeName(path))
        return assets;
    auto& package = Application::Current().GetPackage();
    // The folder's own files, not those of a folder whose name merely begins the same way.
    const std::string folder = "resources/" + std::string(path) + "/";
    // `List` gets the folder without its closing '/', while the prefix test keeps it.
    for (const auto& file : package.List(folder.substr(0, folder.size() - 1)))
        if (file.starts_with(folder))
            assets.push_back(AssetKinds::Make(file, package.Read(file)));
    // Only a folder that gave nothing falls back to a single file of that name.
    if (assets.empty())
        if (auto asset = Load(path))
            assets.push_back(std::move(asset));
    return assets;
}

} // namespace Runtime
