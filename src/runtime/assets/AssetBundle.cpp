/*
 * Serves assets out of zip archives and answers which bundles depend on which. The loading
 * functions end in a bundle that owns its archive and is noted in a static list, which holds weak
 * pointers and is not locked. Assets are made when first asked for and remembered weakly, so the
 * same live object is returned while someone holds it. Unloading closes the archive for good,
 * after which loading from the bundle raises an error.
 */
#include "runtime/assets/AssetBundle.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Zip.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"
#include "runtime/io/Log.h"

#include <algorithm>
#include <mutex>

namespace Runtime
{

namespace
{

// Only ASCII letters change; other bytes, such as those of UTF-8 characters, pass through and must
// match exactly.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Weak entries, so the list never keeps a bundle alive; the caller must hold the returned pointer.
// Expired entries stay until some bundle's `Unload` sweeps them out.
std::vector<std::weak_ptr<AssetBundle>>& Loaded()
{
    static std::vector<std::weak_ptr<AssetBundle>> bundles;
    return bundles;
}

} // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path)
{
    try
    {
        auto bundle = std::make_shared<AssetBundle>(AssetName(path),
                                                    std::make_unique<Base::ZipArchive>(Base::ZipArchive::Open(path)));
        Loaded().push_back(bundle);
        return bundle;
    }
    catch (const Base::Error& error)
    {
        Log::Error("The asset bundle " + path + " cannot be loaded: " + error.what());
        return nullptr;
    }
}

// Unlike `LoadFromMemory`, this lets errors from opening the archive reach the caller. The bundle
// enters the list only after it has been built.
std::shared_ptr<AssetBundle> AssetBundle::OpenFromMemory(std::string bytes, std::string name)
{
    auto bundle = std::make_shared<AssetBundle>(
        std::move(name), std::make_unique<Base::ZipArchive>(Base::ZipArchive::FromBytes(std::move(bytes))));
    Loaded().push_back(bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromPackage(const std::string& path)
{
    try
    {
        const auto& package = Application::Current().GetPackage();
        const auto relative = package.Relative(path);
        // Thrown only to reach the handler below, so a path outside the package ends like a failed
        // read: logged, with null returned.
        if (!relative)
            throw Base::FileError("The package has no place " + path);
        // Damaged bytes are caught and logged inside `LoadFromMemory`, and its null is passed on
        // from here.
        return LoadFromMemory(package.Read(*relative), AssetName(path));
    }
    catch (const Base::Error& error)
    {
        Log::Error("The asset bundle " + path + " cannot be loaded: " + error.what());
        return nullptr;
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes, std::string name)
{
    try
    {
        return OpenFromMemory(std::move(bytes), std::move(name));
    }
    catch (const Base::Error& error)
    {
        Log::Error(std::string("An asset bundle cannot be loaded from memory: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, const Clock& clock)
{
    // Local files load at once; the engine hands the result over on the next frame, and so do we.
    return std::make_shared<AssetBundleCreateRequest>(clock, LoadFromFile(path));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, const Clock& clock)
{
    // The asset is loaded during this call and only handed over through the request, so an
    // unloaded bundle raises its error here, not later.
    return std::make_shared<AssetBundleRequest>(clock, LoadAsset(name));
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets()
{
    std::vector<std::shared_ptr<Asset>> assets;
    // Walks a copy, so the loop does not depend on `m_entries` staying unchanged while makers run.
    for (const auto& entry : std::vector(m_entries))
        if (auto asset = LoadAsset(entry))
            assets.push_back(std::move(asset));
    return assets;
}

AssetBundle::AssetBundle(std::string name, std::unique_ptr<Base::ZipArchive> archive)
    : Asset(std::move(name)), m_archive(std::move(archive))
{
    // Names ending in a slash are folders in a zip and have no content to load.
    for (const auto& entry : m_archive->EntryNames())
        if (!entry.ends_with('/'))
            m_entries.push_back(entry);
}

// Defined here, where the archive's type is complete, as destroying the `unique_ptr` requires.
AssetBundle::~AssetBundle() = default;

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_entries)
        names.push_back(Lower(entry));
    return names;
}

const std::string* AssetBundle::FindEntry(std::string_view name) const
{
    // Two passes, so a full path beats a bare name wherever it stands in the archive. For the
    // entry "ui/Icon.png", "UI/icon.png" matches in the first pass and "icon" in the second; among
    // equal bare names the first entry wins. The pointer returned leads into `m_entries` and is
    // valid only while that list is unchanged.
    const std::string wanted = Lower(name);
    for (const auto& entry : m_entries)
        if (Lower(entry) == wanted)
            return &entry;
    for (const auto& entry : m_entries)
        if (Lower(AssetName(entry)) == wanted)
            return &entry;
    return nullptr;
}

bool AssetBundle::Contains(std::string_view name) const
{
    return FindEntry(name) != nullptr;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name)
{
    // Checked first because `Unload` has released the archive that is read below.
    if (!IsAlive())
        throw Base::InvalidStateError("The asset bundle " + Name() + " has been unloaded");
    const std::string* entry = FindEntry(name);
    if (!entry)
        return nullptr;
    // An asset that was dropped by its users or unloaded on its own is read from the archive again
    // as a new object.
    if (auto loaded = m_loaded[*entry].lock(); loaded && loaded->IsAlive())
        return loaded;
    // The manifest is recognised by its exact entry name at the archive's root; otherwise its
    // suffix would make it a plain text asset.
    auto asset = *entry == "AssetBundleManifest.json"
                     ? std::make_shared<AssetBundleManifest>("AssetBundleManifest", m_archive->ReadByName(*entry))
                     : AssetKinds::Make(*entry, m_archive->ReadByName(*entry));
    m_loaded[*entry] = asset;
    return asset;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    // Marks the assets before the map that finds them is cleared. Without the flag they stay
    // usable by whoever holds them, but this bundle no longer tracks them.
    if (unloadAllLoadedObjects)
        for (const auto& [_, weak] : m_loaded)
            if (const auto asset = weak.lock())
                asset->Unload();
    m_loaded.clear();
    // The archive holds the file open; nothing reads it once the bundle is unloaded.
    m_archive.reset();
    Asset::Unload();
    // Removes this bundle and, in the same sweep, entries whose bundle is already gone. A second
    // `Unload` finds nothing left to release and does no harm.
    std::erase_if(Loaded(), [this](const auto& weak) {
        const auto bundle = weak.lock();
        return !bundle || bundle.get() == this;
    });
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::AllLoaded()
{
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    // The list may still hold expired entries, so each one is locked and checked before it is
    // returned.
    for (const auto& weak : Loaded())
        if (auto bundle = weak.lock(); bundle && bundle->IsAlive())
            bundles.push_back(std::move(bundle));
    return bundles;
}

AssetBundleManifest::AssetBundleManifest(std::string name, std::string_view json) : Asset(std::move(name))
{
    // Expects a form like {"ui":["common","fonts"]}. Any other shape raises `FormatError` out of
    // the constructor, so a half-read manifest never exists.
    const auto parsed = Base::ParseJson(json);
    const auto* object = parsed.if_object();
    if (!object)
        throw Base::FormatError("A bundle manifest is an object of bundle names");
    for (const auto& [bundle, dependencies] : *object)
    {
        const auto* list = dependencies.if_array();
        if (!list)
            throw Base::FormatError("The dependencies of " + std::string(bundle) + " are not a list");
        std::vector<std::string> names;
        for (const auto& dependency : *list)
        {
            if (!dependency.is_string())
                throw Base::FormatError("A dependency of " + std::string(bundle) + " is not a text");
            names.emplace_back(dependency.get_string());
        }
        m_bundles.emplace_back(std::string(bundle), std::move(names));
    }
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const
{
    std::vector<std::string> names;
    for (const auto& [bundle, _] : m_bundles)
        names.push_back(bundle);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const
{
    // Names are compared exactly, capitals included. An unknown bundle gives an empty list, the
    // same as one without dependencies.
    for (const auto& [name, dependencies] : m_bundles)
        if (name == bundle)
            return dependencies;
    return {};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const
{
    // Breadth first, each bundle once, and a cycle ends where it closes.
    std::vector<std::string> found;
    std::vector<std::string> pending = GetDirectDependencies(bundle);
    // Goes by index because the list grows inside the loop, which could invalidate iterators;
    // `name` is a copy for the same reason. If "ui" needs "common" and "fonts", and "common" needs
    // "fonts" and "ui", the result is "common", "fonts": the repeat and the way back to "ui" are
    // skipped.
    for (std::size_t next = 0; next < pending.size(); ++next)
    {
        const std::string name = pending[next];
        if (name == bundle || std::find(found.begin(), found.end(), name) != found.end())
            continue;
        found.push_back(name);
        for (auto& dependency : GetDirectDependencies(name))
            pending.push_back(std::move(dependency));
    }
    return found;
}

} // namespace Runtime
