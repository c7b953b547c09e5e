#pragma once

#include "corvane/core/Manager.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/routines/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{
class AudioClip;
}

namespace CorvaneEngine
{

/// The game's asset bundles (key "RESOURCE_MANAGER"): loads them and their dependencies from the data folder (or,
/// off Android, from the packaged content), one request at a time in the order of arrival, and hands each result as
/// an event (the caller's id, the loaded object) to the manager that the caller names; on its own queue the event
/// becomes the Lua call "CE.ResourceHandler.OnResourceWasAwakened".
///
/// Every bundle name keeps a reference count: a load request raises the bundle's count and, along every path of
/// the manifest, those of its dependencies; an unload walks the same paths down and unloads what reaches zero.
/// Counts rise when a request is queued, not when it completes. Main thread only.
class ResourceManager : public Manager
{
public:
    using Assets = std::vector<std::shared_ptr<Runtime::Asset>>;
    using AssetsCallback = std::function<void(const Assets&)>;
    /// Whether an asset is of the kind that a request loads.
    using AssetKind = bool (*)(const Runtime::Asset&);

    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    void Cleanup() override;
    void Startup() override;
    void Shutdown() override;
    void Execute() override;
    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;

    // Queued loads: each answers at once, and its result arrives later as the event (resourceID, result).
    void LoadBundleAsync(const std::string& resourceID, const std::string& assetBundle,
                         const std::shared_ptr<Manager>& manager);
    void LoadAssetsAsync(const std::string& resourceID, const std::string& assetBundle, const std::string& assetName,
                         const std::shared_ptr<Manager>& manager, bool retain);
    void LoadObjectsAsync(const std::string& resourceID, const std::string& assetBundle, const std::string& assetName,
                          const std::shared_ptr<Manager>& manager, bool retain);
    void LoadTextureAsync(const std::string& resourceID, const std::string& assetBundle,
                          const std::vector<std::string>& assetNames, const std::shared_ptr<Manager>& manager,
                          bool retain);
    void LoadTextAssetAsync(const std::string& resourceID, const std::string& assetBundle,
                            const std::vector<std::string>& assetNames, const std::shared_ptr<Manager>& manager,
                            bool retain);
    void LoadAudioClipAsync(const std::string& resourceID, const std::string& assetBundle, const std::string& assetName,
                            const std::shared_ptr<Manager>& manager, bool retain);
    /// The queued load of the named assets of one kind; `action` receives them, none for each one missing.
    void LoadAsset(const std::string& assetBundle, const std::vector<std::string>& assetNames, AssetKind kind,
                   AssetsCallback action);
    template <class T>
    void LoadAsset(const std::string& assetBundle, const std::vector<std::string>& assetNames, AssetsCallback action)
    {
        LoadAsset(assetBundle, assetNames, &IsKind<T>, std::move(action));
    }

    // Counts.
    void UnloadAssetBundle(const std::string& assetBundle, bool isThrough);
    void AssetBundleReferencedRecord(const std::string& assetBundle);
    void AssetBundleReferencedUnRecord(const std::string& assetBundle);
    /// The bundle when it and every bundle it depends on are loaded, else none.
    std::shared_ptr<Runtime::AssetBundle> GetLoadedAssetBundle(const std::string& assetBundle);
    /// "UI_Main" → "ui_main.assetpack"; "StreamingAssets" stays as it is.
    static std::string GetRealAssetPath(const std::string& assetBundle);

    /// Where a bundle's file is looked for: the data folder, else, except on Android, the packaged content, which is
    /// read from the package where the first-run extraction reads it ("assets/"), whatever the platform calls it.
    struct BundleFile
    {
        std::string path; // the data folder's file, or the packaged content's address
        bool packaged = false;

        bool Exists() const;
        /// Nothing, logged, when the file cannot be read as a bundle.
        std::shared_ptr<Runtime::AssetBundle> Load() const;
    };
    static BundleFile FindBundleFile(const std::string& fileName);
    /// The count of a bundle's file name, 0 when it has none.
    int ReferenceCount(const std::string& assetBundle) const;

    // Synchronous loads, outside the queue and the counts.
    std::shared_ptr<Runtime::AssetBundle> LoadBundleFromFile(const std::string& assetBundle);
    std::optional<Assets> LoadBundleAssets(const std::string& assetBundle);
    std::shared_ptr<Runtime::AudioClip> LoadAudioClip(const std::string& assetBundle, const std::string& assetName);
    void LoadAssets(const std::string& /*resourceID*/, const std::string& /*assetBundle*/,
                    const std::string& /*assetName*/)
    {}
    void UnloadAssets(const std::string& /*resourceID*/) {}

    /// Sends the file with the form fields ("key|value|...") on a pool worker; the outcome reaches
    /// `UploadResourceHandler` on the main thread: type 1 with the reply, type 2 with the error.
    void UploadFile(const std::string& resourceID, const std::string& filePath, const std::string& url,
                    const std::string& saveName, const std::string& postParams);
    /// Calls "CE.UploadHandler.OnUploadWasAwakened" with (type, resourceID, msg).
    void UploadResourceHandler(int type, const std::string& resourceID, const std::string& msg);
    /// Calls "CE.DownloadHandler.OnDownloadWasAwakened" with (type, resourceID, msg); the queue's last event has no
    /// text, which reaches Lua as nil.
    void DownloadRecourceLoadedHandler(int type, int resourceID, const std::optional<std::string>& msg);

protected:
    void OnLoaded() override;
    void OnDestroy() override;

private:
    struct LoadRequest
    {
        std::string assetBundle;
        AssetKind kind = nullptr; // none for the bundle itself
        std::vector<std::string> assetNames;
        std::function<void(const std::shared_ptr<Runtime::AssetBundle>&)> onBundle;
        AssetsCallback onAssets;
    };

    template <class T>
    static bool IsKind(const Runtime::Asset& asset)
    {
        return dynamic_cast<const T*>(&asset) != nullptr;
    }

    const Runtime::AssetBundleManifest& Manifest() const;
    std::vector<std::string> Dependencies(const std::string& name) const;
    void Record(const std::string& name, std::vector<std::string>& path);
    void Unload(const std::string& name, bool isThrough, std::vector<std::string>& path,
                const std::map<std::string, std::shared_ptr<Runtime::AssetBundle>>& loaded);
    std::shared_ptr<Manager> Receiver(const std::shared_ptr<Manager>& manager);
    void Queue(LoadRequest request);
    Runtime::Routine LoadRoutine(std::shared_ptr<LoadRequest> request);
    Runtime::Routine LoadBundle(std::string name, std::shared_ptr<std::vector<std::string>> path);
    Runtime::Routine Complete(std::shared_ptr<LoadRequest> request, std::shared_ptr<Runtime::AssetBundle> bundle);
    void DevelopmentLoad(const std::string& resourceID, const std::string& assetBundle,
                         const std::vector<std::string>& assetNames, const std::shared_ptr<Manager>& manager,
                         bool firstOnly, bool wholeList, AssetKind kind);

    std::shared_ptr<Runtime::AssetBundleManifest> m_assetBundleManifest;
    std::vector<std::shared_ptr<LoadRequest>> m_waitingRequestList;
    std::vector<std::shared_ptr<LoadRequest>> m_doingRequestList;
    std::map<std::string, int> m_referencedMapping;
    std::map<std::string, std::shared_ptr<Runtime::AssetBundle>> m_loadAssetMapping;
};

} // namespace CorvaneEngine
