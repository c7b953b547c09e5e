/*
 * Describes the asset classes to Lua in two namespaces: Runtime gets the asset types and bundles,
 * CorvaneEngine the manager that loads them. BindAssets opens one chain for each class, and a
 * function pointer in the chain becomes a script member under the string beside it. A base has to
 * be bound before the classes that name it, so Asset comes first, while Manager must already be
 * there from BindCorvaneCore, which BindAll runs earlier.
 */
#include "bindings/Bindings.h"
#include "corvane/assets/ResourceManager.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "script/Class.h"

namespace Bindings
{

namespace
{
// A free function whose first parameter is the bundle, so that Method can bind it as if it were a
// member of AssetBundle. The result is the common base type, whatever kind of asset the name leads
// to.
std::shared_ptr<Runtime::Asset> LoadAnyAsset(Runtime::AssetBundle& bundle, const std::string& name)
{
    return bundle.LoadAsset(name);
}
} // namespace

void BindAssets(Script::State& state)
{
    Script::Namespace runtime(state, "Runtime");
    runtime.Class<Runtime::Asset>("Asset").Property<&Runtime::Asset::Name>("name");
    runtime.Class<Runtime::TextAsset, Runtime::Asset>("TextAsset")
        .Property<&Runtime::TextAsset::Text>("text")
        .Property<&Runtime::TextAsset::Bytes>("bytes");
    runtime.Class<Runtime::RawAsset, Runtime::Asset>("RawAsset").Property<&Runtime::RawAsset::Bytes>("bytes");
    runtime.Class<Runtime::TemplateAsset, Runtime::Asset>("TemplateAsset");
    // Only wrapMode gets a setter; width and height are bound with a getter alone.
    runtime.Class<Runtime::Texture, Runtime::Asset>("Texture")
        .Property<&Runtime::Texture::Width>("width")
        .Property<&Runtime::Texture::Height>("height")
        .Property<&Runtime::Texture::WrapMode, &Runtime::Texture::SetWrapMode>("wrapMode");
    runtime.Enum<Runtime::TextureWrapMode>("TextureWrapMode");
    runtime.Class<Runtime::AssetBundle, Runtime::Asset>("AssetBundle")
        .Method<&Runtime::AssetBundle::GetAllAssetNames>("GetAllAssetNames")
        .Method<&Runtime::AssetBundle::Contains>("Contains")
        .Method<&LoadAnyAsset>("LoadAsset")
        .Method<&Runtime::AssetBundle::Unload>("Unload");

    using CorvaneEngine::ResourceManager;
    Script::Namespace corvane(state, "CorvaneEngine");
    // The strings are what scripts look up, odd spellings included: a C++ method can be renamed
    // freely, but a changed string breaks the scripts that use it.
    corvane.Class<ResourceManager, CorvaneEngine::Manager>("ResourceManager")
        .Method<&ResourceManager::LoadBundleAsync>("LoadBundleAsync")
        .Method<&ResourceManager::LoadAssetsAsync>("LoadAssetsAsync")
        .Method<&ResourceManager::LoadObjectsAsync>("LoadObjectsAsync")
        .Method<&ResourceManager::LoadTextureAsync>("LoadTextureAsync")
        .Method<&ResourceManager::LoadTextAssetAsync>("LoadTextAssetAsync")
        .Method<&ResourceManager::LoadAudioClipAsync>("LoadAudioClipAsync")
        .Method<&ResourceManager::UnloadAssetBundle>("UnloadAssetBundle")
        .Static<&ResourceManager::GetRealAssetPath>("GetRealAssetPath")
        .Method<&ResourceManager::LoadBundleFromFile>("LoadBundleFromFile")
        .Method<&ResourceManager::LoadBundleAssets>("LoadBundleAssets")
        .Method<&ResourceManager::LoadAudioClip>("LoadAudioClip")
        .Method<&ResourceManager::LoadAssets>("LoadAssets")
        .Method<&ResourceManager::UnloadAssets>("UnloadAssets")
        .Method<&ResourceManager::UploadFile>("UploadFile")
        .Method<&ResourceManager::UploadResourceHandler>("UploadResourceHandler")
        .Method<&ResourceManager::DownloadRecourceLoadedHandler>("DownloadRecourceLoadedHandler");
}

} // namespace Bindings
