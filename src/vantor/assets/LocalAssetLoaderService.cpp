/*
 * Turns ids into assets, from the packaged resources or from bundle files in the streaming-assets
 * folder, and finds the overlays of a base asset in the editor. Ids are checked before either
 * source is touched, and a refused id gives null. Asynchronous requests are wrapped in a routine
 * on the configured host, which runs the same load a frame later and hands over the result.
 */
#include "vantor/assets/LocalAssetLoaderService.h"

#include "base/Files.h"
#include "runtime/Application.h"
#include "runtime/assets/Package.h"
#include "runtime/assets/Resources.h"
#include "runtime/routines/Routine.h"

namespace Vantor
{

namespace
{

// `Exists` is tested first, so without an application the answer is false and `Current` is not
// called.
bool RunsInEditor()
{
    return Runtime::Application::Exists() &&
           Runtime::Application::Current().Platform() == Runtime::PlatformKind::Editor;
}

// A free function, so that the frame keeps copies of everything it needs.
Runtime::Routine AnswerLater(std::function<std::shared_ptr<Runtime::Asset>()> load,
                             IAssetLoader::AssetCallback callback)
{
    // The engine hands results over on the frame after the request.
    co_await Runtime::NextFrame();
    // The load also waits for the later frame and runs even without a callback. A null result is
    // still passed on, so the requester gets an answer.
    auto asset = load();
    if (callback)
        callback(std::move(asset));
}

} // namespace

std::shared_ptr<Runtime::Asset> LocalAssetLoaderService::LoadAsset(std::string_view id)
{
    // Ids may come from outside (a mail, a server list): one that could leave the resources names nothing.
    if (!Base::IsSafeRelativeName(id))
        return nullptr;
    return Runtime::Resources::Load(id);
}

std::shared_ptr<Runtime::Asset> LocalAssetLoaderService::LoadBundleFile(const std::string& id)
{
    // The id is joined to a folder path below, so the check must come first.
    if (!Base::IsSafeRelativeName(id))
        return nullptr;
    auto& application = Runtime::Application::Current();
    auto& package = application.GetPackage();
    const auto relative = package.Relative(application.StreamingAssetsPath() + "/" + id);
    if (!relative || !package.Exists(*relative))
        return nullptr;
    return Runtime::AssetBundle::LoadFromMemory(package.Read(*relative), id);
}

void LocalAssetLoaderService::LoadAssetAsync(std::string_view id, AssetSource source, AssetCallback callback)
{
    // The host is held weakly and may be gone; then the call throws at once and the callback is
    // not run.
    auto host = Configuration.RoutineHost.Lock();
    if (!host)
        throw Base::InvalidStateError("The asset loader's routine host is gone");
    // Both lambdas copy the id into a string, because the caller's view may no longer be valid
    // when the load runs.
    std::function<std::shared_ptr<Runtime::Asset>()> load;
    if (source == AssetSource::bundleFile)
        load = [id = std::string(id)] { return LoadBundleFile(id); };
    else
        load = [this, id = std::string(id)] { return LoadAsset(id); };
    host->StartRoutine(AnswerLater(std::move(load), std::move(callback)));
}

std::vector<std::string> LocalAssetLoaderService::GetOverlayIDs(std::string_view baseID)
{
    std::vector<std::string> ids;
    if (!AreOverlaysSupported())
    {
        Runtime::Log::Warning("[LocalAssetLoader] Overlays are not currently supported.");
        return ids;
    }
    for (auto& id : GetIDsForLocalAssets())
        if (IsOverlayID(baseID, id))
            ids.push_back(std::move(id));
    return ids;
}

// Lists the files under "resources/" and cuts folder and suffix: "resources/levels/first.json"
// becomes "levels/first".
std::vector<std::string> LocalAssetLoaderService::GetIDsForLocalAssets() const
{
    std::vector<std::string> ids;
    if (!RunsInEditor())
        return ids;
    constexpr std::string_view folder = "resources/";
    for (const auto& file : Runtime::Application::Current().GetPackage().List("resources"))
    {
        const auto name = file.substr(file.rfind('/') + 1);
        if (!IsFileLoadableAsset(name))
            continue;
        auto id = file.substr(folder.size());
        // Only a point inside the file name starts a suffix, so "v1.2/list" stays whole. Without a
        // slash, `rfind` gives `npos` and adding 1 wraps to 0, so the test still holds for
        // "list.json".
        if (const auto point = id.rfind('.'); point != std::string::npos && point > id.rfind('/') + 1)
            id.erase(point);
        ids.push_back(std::move(id));
    }
    return ids;
}

bool LocalAssetLoaderService::IsFileLoadableAsset(std::string_view file) const
{
    const auto name = file.substr(file.find_last_of('/') == std::string_view::npos ? 0 : file.find_last_of('/') + 1);
    return !name.ends_with(".meta") && !name.starts_with('.');
}

// With the prefix "{baseID}_overlay" and the base "levels", "levels_overlay_2" matches and
// "levels" does not.
bool LocalAssetLoaderService::IsOverlayID(std::string_view baseID, std::string_view candidateID) const
{
    std::string prefix = Configuration.OverlayPrefix;
    static constexpr std::string_view placeholder = "{baseID}";
    // The search resumes behind the inserted id, so a base id that itself contains the placeholder
    // cannot make the loop endless.
    for (auto at = prefix.find(placeholder); at != std::string::npos; at = prefix.find(placeholder, at + baseID.size()))
        prefix.replace(at, placeholder.size(), baseID);
    return candidateID.starts_with(prefix);
}

bool LocalAssetLoaderService::AreOverlaysSupported() const
{
    // An empty prefix counts as unsupported, since every id would start with it.
    return RunsInEditor() && !Configuration.OverlayPrefix.empty();
}

std::shared_ptr<Runtime::Asset> EditorAssetLoaderService::LoadAsset(std::string_view)
{
    throw Base::NotSupportedError("EditorAssetLoaderService is only usable in the editor");
}

void EditorAssetLoaderService::LoadAssetAsync(std::string_view id, AssetSource, AssetCallback)
{
    // `LoadAsset` throws, so the callback is never called.
    LoadAsset(id);
}

} // namespace Vantor
