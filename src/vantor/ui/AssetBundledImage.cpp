/*
 * Loads sprites from asset bundles into an image component and lets go of the assets when the
 * picture is replaced or the component is destroyed. Each load stores a new request id, and its
 * callback shows the sprite only while that id is still the latest, so a slow early load cannot
 * overwrite a later one. Loaded assets are held under a name unique to the component and recorded
 * in `m_referencedAssets`, from which `ReleaseAssets` gives them back.
 */
#include "vantor/ui/AssetBundledImage.h"

#include "runtime/assets/MediaAssets.h"
#include "runtime/random/Random.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Sprite.h"
#include "vantor/assets/AssetBundleSystem.h"
#include "vantor/ui/UITools.h"

namespace Vantor
{

namespace
{

// Textures pass as well as sprites, since `LoadImage` puts the result through `UITools::AsSprite`
// before showing it.
bool IsPicture(const Runtime::Asset& asset)
{
    return dynamic_cast<const Runtime::Sprite*>(&asset) || dynamic_cast<const Runtime::Texture*>(&asset);
}

AssetBundleSystem& System()
{
    // Starting a load without the system is an error, whereas the release paths below check
    // `exists()` themselves and skip quietly.
    if (!AssetBundleSystem::exists())
        throw Base::InvalidStateError("An image cannot load without an asset bundle system");
    return *AssetBundleSystem::instance();
}

} // namespace

void AssetBundledImage::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<AssetBundledImage, BaseBehaviour>("Vantor");
}

// The name differs for each component, so two images that use the same asset hold and release it
// separately.
AssetBundledImage::AssetBundledImage() : m_assetReferencer(Runtime::Random::NewGuid()) {}

void AssetBundledImage::Reset()
{
    image = Owner().GetComponent<Runtime::Image>();
}

void AssetBundledImage::Awake()
{
    // An image assigned beforehand is kept; otherwise the owner's own is looked up.
    if (!image.Get())
        Reset();
}

void AssetBundledImage::LoadImage(const HashedString& assetBundleID, const std::string& assetID,
                                  const std::string& subAssetID, SpriteCallback callback)
{
    // Replacing the id makes every unfinished earlier request stale. It is set before the load
    // starts, so that even a callback run at once would find it current.
    m_requestGUID = Runtime::Random::NewGuid();
    // The callback gets only a weak pointer, so a pending load does not keep the component alive.
    // The referencer is copied beside it because the asset must be released under that name even
    // when the component is gone.
    auto self = std::static_pointer_cast<AssetBundledImage>(Base::Share(static_cast<Runtime::Component&>(*this)));
    System().LoadAsset(assetBundleID, assetID, subAssetID.empty() ? std::nullopt : std::optional(subAssetID),
                       m_assetReferencer, IsPicture,
                       [weak = std::weak_ptr(self), referencer = m_assetReferencer, guid = m_requestGUID, assetBundleID,
                        assetID, callback = std::move(callback)](std::shared_ptr<Runtime::Asset> asset) {
                           auto sprite = UITools::AsSprite(asset);
                           if (sprite)
                               Accept(weak, referencer, sprite, guid, assetBundleID, assetID);
                           // The caller is told even when the sprite was not shown because a later
                           // request overtook it; null means that no sprite came of the load.
                           if (callback)
                               callback(std::move(sprite));
                       });
}

void AssetBundledImage::LoadImageFromAtlas(const HashedString& assetBundleID, const std::string& assetID,
                                           const std::string& subAssetID, SpriteCallback callback)
{
    m_requestGUID = Runtime::Random::NewGuid();
    auto self = std::static_pointer_cast<AssetBundledImage>(Base::Share(static_cast<Runtime::Component&>(*this)));
    System().LoadAsset<Runtime::SpriteAtlas>(
        assetBundleID, assetID, m_assetReferencer,
        [weak = std::weak_ptr(self), referencer = m_assetReferencer, guid = m_requestGUID, assetBundleID, assetID,
         subAssetID, callback = std::move(callback)](std::shared_ptr<Runtime::SpriteAtlas> atlas) {
            // Null can mean that the atlas did not load or that it lacks the sprite. Only in the
            // second case is there an asset to keep track of.
            auto sprite = atlas ? atlas->GetSprite(subAssetID) : nullptr;
            if (sprite)
                Accept(weak, referencer, sprite, guid, assetBundleID, assetID);
            else if (atlas)
                Hold(weak, referencer, assetBundleID, assetID);
            if (callback)
                callback(std::move(sprite));
        });
}

void AssetBundledImage::Accept(std::weak_ptr<AssetBundledImage> weak, HashedString referencer,
                               std::shared_ptr<Runtime::Sprite> sprite, std::string requestGUID,
                               HashedString assetBundleID, std::string assetID)
{
    const auto self = weak.lock();
    // A shared pointer can outlast the component's destruction, hence the `IsAlive` test after the
    // lock. With nothing left to show the sprite, the asset is given back at once instead of
    // recorded.
    if (!self || !self->IsAlive() || !self->image.Get())
    {
        if (AssetBundleSystem::exists())
            AssetBundleSystem::instance()->ReleaseAsset(assetBundleID, assetID, referencer);
        return;
    }
    // Say A is requested, then B, and B arrives first: B matches the id and is shown. When A
    // arrives its id is stale, so the picture stays, but A is still recorded beside B and both are
    // released at the next replacement.
    if (requestGUID == self->m_requestGUID)
    {
        // Out of the set first, so that the replacement keeps this asset while it lets go of the others.
        self->m_referencedAssets.erase({assetBundleID, assetID});
        self->ReplaceImage(std::move(sprite));
    }
    // This must follow `ReplaceImage`, which empties the set and would otherwise release the asset
    // just shown.
    self->m_referencedAssets.insert({assetBundleID, assetID});
}

void AssetBundledImage::Hold(std::weak_ptr<AssetBundledImage> weak, HashedString referencer, HashedString assetBundleID,
                             std::string assetID)
{
    // An atlas without the sprite changes no picture, but it is held under this image's name all the same, so it is
    // recorded for the next replacement or the destruction to let go of.
    const auto self = weak.lock();
    if (self && self->IsAlive() && self->image.Get())
        self->m_referencedAssets.insert({assetBundleID, assetID});
    else if (AssetBundleSystem::exists())
        AssetBundleSystem::instance()->ReleaseAsset(assetBundleID, assetID, referencer);
}

void AssetBundledImage::ReplaceImage(std::shared_ptr<Runtime::Sprite> sprite)
{
    ReleaseAssets();
    if (const auto shown = image.Lock())
        shown->SetSprite(sprite);
    // Raised after the sprite is set, so a handler that looks at the image finds the new picture.
    m_onSpriteChanged.Raise(*this, sprite);
}

void AssetBundledImage::ReleaseAssets()
{
    if (!AssetBundleSystem::exists())
        return;
    const auto system = AssetBundleSystem::instance();
    for (const auto& asset : m_referencedAssets)
        system->ReleaseAsset(asset.assetBundleID, asset.assetID, m_assetReferencer);
    // Emptying the set keeps a later call from releasing the same assets again.
    m_referencedAssets.clear();
}

void AssetBundledImage::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    // Covers the assets recorded so far. A load that finishes once the component is no longer
    // alive is released by `Accept` or `Hold` instead.
    ReleaseAssets();
    m_onSpriteChanged.Clear();
}

} // namespace Vantor
