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

} // namespace Runtime
