#pragma once

#include "corvane/core/GuiManager.h"
#include "corvane/timing/ThreadManager.h"
#include "runtime/routines/Routine.h"
#include "runtime/scene/Ref.h"
#include "script/Reference.h"

#include <glm/vec3.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Runtime
{
class AssetBundle;
class Material;
class SceneObject;
class Shader;
class Texture;
} // namespace Runtime

namespace UiKit
{
class GGraph;
class GObject;
class NTexture;
} // namespace UiKit

namespace Game
{

/// Receives an icon's texture and its url.
using LoadCompleteCallback = std::function<void(const std::shared_ptr<UiKit::NTexture>&, const std::string&)>;
/// Receives the url of an icon that could not be loaded.
using LoadErrorCallback = std::function<void(const std::string&)>;

/// A pending icon request.
struct LoadItem
{
    std::string url;
    std::string resourceid;
    std::string asset_bundle;
    std::string asset_name;
    LoadCompleteCallback onSuccess;
    LoadErrorCallback onFail;
};

/// A request waiting for its texture bundle to open.
struct TextureAbCallBack
{
    std::string mResourceID;
    std::string mAssetNames;
};

/// One texture-bundle file in use: opened once for every request that overlaps in time, closed (its textures kept)
/// after the last outstanding asset load.
class TextureAbRef : public Base::Object
{
public:
    explicit TextureAbRef(std::string url) : mUrl(std::move(url)) {}

    void ChangeStatus(std::shared_ptr<Runtime::AssetBundle> ab, bool isLoading);
    void RefAdd() { ++mRefCount; }
    void RefDel() { --mRefCount; }

    int mRefCount = 1;
    bool mLoading = true;
    std::string mUrl;
    std::shared_ptr<Runtime::AssetBundle> mAb;
    std::vector<TextureAbCallBack> mCallBackList;
};

/// A routine of the GUI manager handed to a script, which starts it with `StartRoutine` on the GUI manager (or the
/// thread manager's `DoWork`). It runs once.
class GuiRoutine : public CorvaneEngine::ScriptRoutine
{
public:
    using ScriptRoutine::ScriptRoutine;
};

/// The game's GUI manager (key "GUI_MANAGER"), the scripts' door to the UI kit: UI packages from bundles with a use
/// count each, UI objects made from them, the content scale, the effect root on which scene-rendered effects show
/// above the UI, textures from bundles, the full-screen mask and the device's identifiers. It also keeps the icon
/// table that the kit's loaders fetch outside images from (GameGuiManagerIcons.cpp), and the shader and material
/// bundles with the material operations (GameGuiManagerMaterials.cpp).
///
/// It owns the package counts, the effect root and the two bundles and never lets go of them on its own. Main
/// thread only.
class GameGuiManager : public CorvaneEngine::GuiManager
{
public:
    static constexpr int POOL_CHECK_TIME = 30;
    static constexpr int MAX_POOL_SIZE = 10;

    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;

    // UI packages and objects.
    void AddPackage(const std::string& packageName);
    void RemovePackage(const std::string& packageName);
    void RemoveAllPackage();
    std::shared_ptr<UiKit::GObject> CreateObject(const std::string& packageName, const std::string& componentPath);
    /// `luaFunction` receives the object on a later frame, or nil when the package has no such component.
    void CreateObjectAsync(const std::string& packageName, const std::string& componentPath, bool isPanel,
                           Script::Function luaFunction);
    std::shared_ptr<UiKit::GGraph> CreateMask(float alpha);
    /// The counts of the packages in use, by name.
    const std::map<std::string, int>& PackageCounts() const { return recordlist; }

    // Textures from bundles, synchronous. None for a missing bundle; a list ends before the first missing asset.
    std::shared_ptr<Runtime::Texture> LoadTexture2DSync(const std::string& assetBundle, const std::string& assetNames);
    std::optional<std::vector<std::shared_ptr<Runtime::Texture>>>
    LoadTexture2DsSync(const std::string& assetBundle, const std::vector<std::string>& assetNames);
    std::shared_ptr<UiKit::NTexture> LoadUiTextureSync(const std::string& assetBundle, const std::string& assetNames);
    std::optional<std::vector<std::shared_ptr<UiKit::NTexture>>>
    LoadUiTexturesSync(const std::string& assetBundle, const std::vector<std::string>& assetNames);

    // The effect root.
    /// The effect root, made with that sorting order when there is none; an existing one is returned as it is.
    std::shared_ptr<Runtime::SceneObject> CreateCanvasEffectRoot() { return CreateCanvasEffectRoot(0); }
    std::shared_ptr<Runtime::SceneObject> CreateCanvasEffectRoot(int _layer);
    void DestroyCanvasEffectRoot();
    /// Puts `_effect` on the effect root at `pos` in UI units from its top left corner, turned by the Euler angles
    /// `rot` and scaled by `scale` in screen pixels a UI unit, drawn above the root's canvas. Without a root, nothing.
    std::shared_ptr<Runtime::SceneObject> SetEeffectParent(const std::shared_ptr<Runtime::SceneObject>& _effect,
                                                           glm::vec3 pos, glm::vec3 rot, glm::vec3 scale);
    float ScreenPixelsPerUnitX() const { return s_x; }
    float ScreenPixelsPerUnitY() const { return s_y; }

    // The device.
    std::string GetDeviceModel() const;
    std::string GetDeviceName() const;
    std::string GetDeviceUniqueIdentifier() const;
    /// The first interface described as "en0" or with an address, as pairs of digits joined by ':'; "" for none.
    std::string GetMac() const;

    // Icons.
    /// Answers at once from the icon table, else once the texture is loaded; a url that is not three parts joined
    /// by '/' gets no answer at all.
    void LoadIcon(const std::string& url, LoadCompleteCallback onSuccess, LoadErrorCallback onFail);
    Runtime::Routine DoLoadTextureAsync(std::string resourceID, std::string assetBundle, std::string assetNames);
    Runtime::Routine DoLoadTextureAsyncByAbRef(std::shared_ptr<TextureAbRef> abRef, std::string resourceID,
                                               std::string assetNames);
    Runtime::Routine FreeIdleIcons();
    /// Disposes every icon whatever shows it, and empties the table.
    void cleanAllIcon();
    /// For scripts: the two loads as routines to start on this component.
    std::shared_ptr<GuiRoutine> LuaDoLoadTextureAsync(const std::string& resourceID, const std::string& assetBundle,
                                                      const std::string& assetNames);
    std::shared_ptr<GuiRoutine> LuaDoLoadTextureAsyncByAbRef(const std::shared_ptr<TextureAbRef>& abRef,
                                                             const std::string& resourceID,
                                                             const std::string& assetNames);

    const std::map<std::string, std::shared_ptr<UiKit::NTexture>>& IconTable() const { return _pool; }
    const std::deque<LoadItem>& PendingIcons() const { return _items; }
    const std::map<std::string, std::shared_ptr<TextureAbRef>>& TextureBundles() const { return mTextureAbRefDic; }

    // Shader and material bundles, materials and meshes.
    void LoadBundleShader(const std::string& resourceid, const std::string& assetbundle);
    void UnloadAssetBundleShader(const std::string& assetbundle);
    void LoadBundleMaterial(const std::string& resourceid, const std::string& assetbundle);
    void UnloadAssetBundleMaterial(const std::string& assetbundle);
    const std::optional<std::string>& ShaderResourceId() const { return shader_resourceid; }
    const std::optional<std::string>& MaterialResourceId() const { return material_resourceid; }
    static const std::shared_ptr<Runtime::AssetBundle>& ShaderBundle() { return shader_assetBundle; }
    static const std::shared_ptr<Runtime::AssetBundle>& MaterialBundle() { return material_assetBundle; }
    /// The first shader of that name in the shader bundle, else the engine's own of that name, else none.
    static std::shared_ptr<Runtime::Shader> GetShader(const std::string& shaderName);
    /// Rebinds a material, or the shared materials of the renderers under a scene object, to the shaders of the
    /// same names that `GetShader` finds; anything else is left alone.
    void ResetShader(const std::shared_ptr<Base::Object>& obj);
    /// A new material of its own for every enabled renderer under `obj`, appended to its shared materials.
    void AddMaterials(const std::shared_ptr<Runtime::SceneObject>& obj, const std::string& material_name,
                      const std::string& shader_name);
    /// Removes the last shared material of every enabled renderer under `obj` when it has that name.
    void RemoveMaterials(const std::shared_ptr<Runtime::SceneObject>& obj, const std::string& material_name);
    /// Every renderer under `obj` draws with the built-in material at the resource path `materials_name` alone.
    static void ChangeMaterials(const std::shared_ptr<Runtime::SceneObject>& obj, const std::string& materials_name);
    /// Every renderer under `obj` draws with `ab_data` alone; none changes nothing.
    void SetMaterial(const std::shared_ptr<Runtime::SceneObject>& obj,
                     const std::shared_ptr<Runtime::Material>& ab_data);
    /// A unit quad named "panel" with a new material; `panel_name` is not read.
    std::shared_ptr<Runtime::SceneObject> CreatePanel(const std::string& panel_name, const std::string& material_name,
                                                      const std::string& shader_name);

protected:
    /// The creation hook: the kit's loaders become the game's, and the idle-icon sweep starts.
    void OnLoaded() override;
    /// The first frame: the content scale, then the effect root at sorting order 30000.
    void OnStart() override;

private:
    /// Answers the oldest pending request of `eventID` with `data`: none, or a list whose first element is the
    /// texture.
    void AnswerIcon(const std::string& eventID, const Base::Value& data);
    void FailAllWaiting(const std::string& file, const std::shared_ptr<TextureAbRef>& record);

    std::map<std::string, std::shared_ptr<TextureAbRef>> mTextureAbRefDic;
    std::map<std::string, int> recordlist;
    std::deque<LoadItem> _items;
    std::map<std::string, std::shared_ptr<UiKit::NTexture>> _pool;
    std::optional<std::string> shader_resourceid = std::string();
    static inline std::shared_ptr<Runtime::AssetBundle> shader_assetBundle;
    std::optional<std::string> material_resourceid = std::string();
    static inline std::shared_ptr<Runtime::AssetBundle> material_assetBundle;
    Runtime::Ref<Runtime::SceneObject> canvas_root;
    float s_x = 0;
    float s_y = 0;
};

} // namespace Game
