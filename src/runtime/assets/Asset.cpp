/*
 * Turns a file's name and bytes into an asset, choosing the maker by the lower-cased suffix.
 * Registered makers are asked first, then the built-in text kinds, and the rest is kept as raw
 * bytes.
 */
#include "runtime/assets/Asset.h"

#include <map>
#include <mutex>

namespace Runtime
{

namespace
{

struct Makers
{
    std::mutex lock;
    std::map<std::string, AssetKinds::Maker, std::less<>> bySuffix;
};

Makers& AllMakers()
{
    // Made on first use, so a maker can be registered even while other static objects are being
    // initialised.
    static Makers makers;
    return makers;
}

std::string LowerSuffix(std::string_view fileName)
{
    const auto slash = fileName.rfind('/');
    const auto dot = fileName.rfind('.');
    // A point inside a folder name is no suffix: "v1.2/readme" has none.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return "";
    std::string suffix(fileName.substr(dot));
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return suffix;
}

} // namespace

std::string AssetName(std::string_view fileName)
{
    if (const auto slash = fileName.rfind('/'); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    // Only the last suffix goes, so "a/b.tar.gz" gives "b.tar"; a leading point is kept, so
    // ".config" stays whole.
    if (const auto dot = fileName.rfind('.'); dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    return std::string(fileName);
}

void AssetKinds::Register(std::string suffix, Maker maker)
{
    auto& makers = AllMakers();
    const std::lock_guard guard(makers.lock);
    // A later registration for the same suffix replaces the earlier one. The suffix is stored as
    // given but looked up in lower case, so one with capitals would never match.
    makers.bySuffix[std::move(suffix)] = std::move(maker);
}

std::shared_ptr<Asset> AssetKinds::Make(std::string_view fileName, std::string bytes)
{
    const std::string suffix = LowerSuffix(fileName);
    std::string name = AssetName(fileName);
    {
        auto& makers = AllMakers();
        // The lock is held while the maker runs, so a maker must not call `Register` or `Make`
        // itself: the mutex is not recursive.
        const std::lock_guard guard(makers.lock);
        if (const auto found = makers.bySuffix.find(suffix); found != makers.bySuffix.end())
            return found->second(std::move(name), std::move(bytes));
    }
    if (suffix == ".txt" || suffix == ".lua" || suffix == ".bytes" || suffix == ".json" || suffix == ".xml")
        return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
    return std::make_shared<RawAsset>(std::move(name), std::move(bytes));
}

} // namespace Runtime
