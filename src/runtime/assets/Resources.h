#pragma once

#include "runtime/assets/Asset.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Runtime
{

/// The built-in resources: the package's "resources/" folder, found by path without suffix ("conf/envconf" finds
/// "resources/conf/envconf.txt"). Each load makes a new asset.
class Resources
{
public:
    /// Nothing when no file has that path; the first in name order when several suffixes do.
    static std::shared_ptr<Asset> Load(std::string_view path);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path)
    {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    /// Every resource at the path: those of the folder of that name and of its sub-folders, in name order, or else the
    /// one that `Load` finds. Empty when there is none.
    static std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view path);
};

} // namespace Runtime
