/*
 * Connects the UI kit to the resource layer: it sets up the root's scaling, counts the users of
 * each UI package, creates objects and loads textures. Package users share `recordlist`, so each
 * add needs one matching removal. Shader and material bundles are requested asynchronously; their
 * completions come back through `OnEventNotify`, which matches them by the remembered request id
 * and passes other ids on as icon answers. Textures are taken from bundles that are opened and
 * unloaded within one call.
 */
#include "game/managers/GameGuiManager.h"

#include "corvane/assets/ResourceManager.h"
#include "corvane/core/Environment.h"
#include "game/ui/ExGLoader.h"
#include "runtime/Application.h"
#include "runtime/assets/AssetBundle.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/io/Log.h"
#include "uikit/GRoot.h"
#include "uikit/NTexture.h"
#include "uikit/UIPackage.h"

namespace Game
{

// Both fields are overwritten each time, so a caller that changes only the loading flag has to
// pass the bundle again.
void TextureAbRef::ChangeStatus(std::shared_ptr<Runtime::AssetBundle> ab, bool isLoading)
{
    mAb = std::move(ab);
    mLoading = isLoading;
}

void GameGuiManager::OnLoaded()
{
    // The factory makes a new `ExGLoader` on each call; a loader built before this line cannot
    // come from it.
    UiKit::UIObjectFactory::SetLoaderExtension([] { return std::make_shared<ExGLoader>(); });
    StartRoutine(FreeIdleIcons());
}

void GameGuiManager::OnStart()
{
    const auto& device = Runtime::Application::Current().Device();
    // The fraction is cut off, so the value is at least 1 exactly when the screen is as high as it
    // is wide or higher: 1920 / 1080 gives 1, 1080 / 1920 gives 0. A width of zero counts as
    // landscape and avoids the division.
    const int ratio = device.screenWidth == 0 ? 0 : device.screenHeight / device.screenWidth;
    UiKit::GRoot::inst()->SetContentScaleFactor(
        CorvaneEngine::Environment::DESIGN_RESOLUTION_WIDTH, CorvaneEngine::Environment::DESIGN_RESOLUTION_HEIGHT,
        ratio >= 1 ? UiKit::ScreenMatchMode::MatchWidthOrHeight : UiKit::ScreenMatchMode::MatchWidth);
    CreateCanvasEffectRoot(30000);
}

void GameGuiManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    // Data of another kind under a bundle's id is no completion of it.
    if (eventID == shader_resourceid)
    {
        if (auto bundle = data.Is<Runtime::AssetBundle>() ? data.AsObject<Runtime::AssetBundle>() : nullptr)
            shader_assetBundle = std::move(bundle);
        return;
    }
    if (eventID == material_resourceid)
    {
        if (auto bundle = data.Is<Runtime::AssetBundle>() ? data.AsObject<Runtime::AssetBundle>() : nullptr)
            material_assetBundle = std::move(bundle);
        return;
    }
    if (!eventID.empty())
        AnswerIcon(eventID, data);
}

void GameGuiManager::AddPackage(const std::string& packageName)
{
    // A new name starts at 0, and only that first user loads the bundle. Two adds and two removals
    // run 1, 2, 1, 0, and the package goes with the last one. A missing bundle is not tried again
    // until the count has returned to zero.
    int& count = recordlist[packageName];
    if (count == 0)
    {
        // Once registered, the kit owns the bundle; the resource manager does not count it.
        if (const auto bundle = ResourceManager()->LoadBundleFromFile(packageName))
            UiKit::UIPackage::AddPackage(bundle);
    }
    // Counted also when the bundle is missing, so that the removals still balance.
    ++count;
}

void GameGuiManager::RemovePackage(const std::string& packageName)
{
    const auto found = recordlist.find(packageName);
    if (found == recordlist.end())
        return;
    if (--found->second > 0)
        return;
    recordlist.erase(found);
    // A package whose bundle was missing is counted but not registered, hence the question before
    // removing it.
    if (UiKit::UIPackage::GetByName(packageName))
        UiKit::UIPackage::RemovePackage(packageName);
}

// Ignores the counts: packages go even while they have users, and a late `RemovePackage` for one
// of them then finds no entry and does nothing.
void GameGuiManager::RemoveAllPackage()
{
    for (const auto& [name, count] : recordlist)
        if (UiKit::UIPackage::GetByName(name))
            UiKit::UIPackage::RemovePackage(name);
    recordlist.clear();
}

std::shared_ptr<UiKit::GObject> GameGuiManager::CreateObject(const std::string& packageName,
                                                             const std::string& componentPath)
{
    // Each object created this way adds one use of the package, also when the component is not
    // found, so each call needs its own `RemovePackage`.
    AddPackage(packageName);
    auto object = UiKit::UIPackage::CreateObject(packageName, componentPath);
    if (!object)
        Runtime::Log::Error("UI package " + packageName + " has no component " + componentPath);
    return object;
}

void GameGuiManager::CreateObjectAsync(const std::string& packageName, const std::string& componentPath, bool isPanel,
                                       Script::Function luaFunction)
{
    // Only a panel counts as a user of the package. For other objects no removal is due, and one
    // made all the same would take away another user's count.
    if (isPanel)
        AddPackage(packageName);
    UiKit::UIPackage::CreateObjectAsync(
        packageName, componentPath,
        [function = std::move(luaFunction)](const std::shared_ptr<UiKit::GObject>& object) mutable {
            // Let go right after its one answer, however the call ends.
            const Script::Function answer = std::exchange(function, Script::Function());
            if (object)
                Runtime::Log::Info(std::to_string(object->height()));
            // Lua is called for a failed creation too, with a null object, so the handler must
            // test its argument. A repeated callback finds the function already moved out and
            // calls nothing.
            if (answer)
                answer.Call(object);
        });
}

std::shared_ptr<UiKit::GGraph> GameGuiManager::CreateMask(float alpha)
{
    const auto root = UiKit::GRoot::inst();
    auto mask = std::make_shared<UiKit::GGraph>();
    // The size is the root's at this moment; nothing here makes the mask follow a later resize,
    // and adding it to the display is left to the caller.
    mask->DrawRect(root->width(), root->height(), 0, glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 0, alpha));
    return mask;
}

std::shared_ptr<Runtime::Texture> GameGuiManager::LoadTexture2DSync(const std::string& assetBundle,
                                                                    const std::string& assetNames)
{
    const auto bundle = ResourceManager()->LoadBundleFromFile(assetBundle);
    if (!bundle)
        return nullptr;
    auto texture = bundle->LoadAsset<Runtime::Texture>(assetNames);
    // False closes the bundle but keeps the texture taken from it, so the asset has to be loaded
    // before this line.
    bundle->Unload(false);
    return texture;
}

std::optional<std::vector<std::shared_ptr<Runtime::Texture>>>
GameGuiManager::LoadTexture2DsSync(const std::string& assetBundle, const std::vector<std::string>& assetNames)
{
    const auto bundle = ResourceManager()->LoadBundleFromFile(assetBundle);
    if (!bundle)
        return std::nullopt;
    std::vector<std::shared_ptr<Runtime::Texture>> textures;
    for (const auto& name : assetNames)
    {
        auto texture = bundle->LoadAsset<Runtime::Texture>(name);
        // Stops at the first missing name, so that position i in the result still belongs to name
        // i: of a, b, c with b missing, only a comes back. The result may thus be shorter than the
        // request or empty, while none means that the bundle itself is missing.
        if (!texture)
            break;
        textures.push_back(std::move(texture));
    }
    bundle->Unload(false);
    return textures;
}

std::shared_ptr<UiKit::NTexture> GameGuiManager::LoadUiTextureSync(const std::string& assetBundle,
                                                                   const std::string& assetNames)
{
    auto texture = LoadTexture2DSync(assetBundle, assetNames);
    return texture ? std::make_shared<UiKit::NTexture>(std::move(texture)) : nullptr;
}

// Wraps the textures one for one, so a shortened list stays shortened and a missing bundle stays
// none.
std::optional<std::vector<std::shared_ptr<UiKit::NTexture>>>
GameGuiManager::LoadUiTexturesSync(const std::string& assetBundle, const std::vector<std::string>& assetNames)
{
    const auto textures = LoadTexture2DsSync(assetBundle, assetNames);
    if (!textures)
        return std::nullopt;
    std::vector<std::shared_ptr<UiKit::NTexture>> wrapped;
    for (const auto& texture : *textures)
        wrapped.push_back(std::make_shared<UiKit::NTexture>(texture));
    return wrapped;
}

std::string GameGuiManager::GetDeviceModel() const
{
    return Runtime::Application::Current().Device().model;
}

std::string GameGuiManager::GetDeviceName() const
{
    return Runtime::Application::Current().Device().name;
}

std::string GameGuiManager::GetDeviceUniqueIdentifier() const
{
    return Runtime::Application::Current().Device().uniqueIdentifier;
}

std::string GameGuiManager::GetMac() const
{
    for (const auto& each : Runtime::Application::Current().Device().networkInterfaces)
    {
        // The first interface that is called "en0" or has an address is chosen; the others are
        // passed over.
        if (each.description != "en0" && each.hardwareAddress.empty())
            continue;
        const std::string& digits = each.hardwareAddress;
        std::string mac;
        for (std::size_t at = 0; at < digits.size(); ++at)
        {
            mac += digits[at];
            // A colon follows each second digit except at the end: "a1b2c3" becomes "a1:b2:c3".
            if (at % 2 == 1 && at + 1 < digits.size())
                mac += ':';
        }
        return mac;
    }
    return "";
}

void GameGuiManager::LoadBundleShader(const std::string& resourceid, const std::string& assetbundle)
{
    // The id is stored before the request, since a completion arriving earlier would match
    // nothing. A second request replaces the id, so the answer to a first one under another id is
    // no longer taken as the shader bundle.
    shader_resourceid = resourceid;
    ResourceManager()->LoadBundleAsync(resourceid, assetbundle, Base::Share<Manager>(*this));
}

void GameGuiManager::UnloadAssetBundleShader(const std::string& assetbundle)
{
    ResourceManager()->UnloadAssetBundle(assetbundle, true);
    // With the id forgotten, a completion that arrives late cannot put a bundle back into the
    // member.
    shader_resourceid.reset();
    shader_assetBundle.reset();
}

void GameGuiManager::LoadBundleMaterial(const std::string& resourceid, const std::string& assetbundle)
{
    // Use an id different from the shader's: `OnEventNotify` tests the shader first and returns,
    // so a shared id would never reach the material.
    material_resourceid = resourceid;
    ResourceManager()->LoadBundleAsync(resourceid, assetbundle, Base::Share<Manager>(*this));
}

void GameGuiManager::UnloadAssetBundleMaterial(const std::string& assetbundle)
{
    ResourceManager()->UnloadAssetBundle(assetbundle, true);
    material_resourceid.reset();
    material_assetBundle.reset();
}

} // namespace Game
