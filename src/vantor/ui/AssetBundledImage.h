#pragma once

#include "base/Event.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/HashedString.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Runtime
{
class Sprite;
}

namespace Vantor
{

/// An image whose sprite comes from the framework's asset bundles. It holds a reference, under its own referencer
/// name, on every asset it shows or showed last, and lets go of them when the picture is replaced, on request and when
/// it is destroyed. Only the answer to its latest request changes the picture; an older answer's asset is held until
/// the next replacement. An answer that finds the component or its image gone is released at once.
class AssetBundledImage : public BaseBehaviour
{
public:
    struct ReferencedAsset
    {
        HashedString assetBundleID;
        std::string assetID;
        friend auto operator<=>(const ReferencedAsset& left, const ReferencedAsset& right)
        {
            if (const auto order = left.assetBundleID.ToString() <=> right.assetBundleID.ToString(); order != 0)
                return order;
            return left.assetID <=> right.assetID;
        }
        friend bool operator==(const ReferencedAsset&, const ReferencedAsset&) = default;
    };
    using SpriteCallback = std::function<void(std::shared_ptr<Runtime::Sprite>)>;
    using SpriteChanged = Base::Event<AssetBundledImage&, std::shared_ptr<Runtime::Sprite>>;

    static void RegisterType();

    AssetBundledImage();

    /// Loads the sprite (or image) `subAssetID` of the asset, or the asset itself without one, and calls back with it,
    /// or with none.
    void LoadImage(const HashedString& assetBundleID, const std::string& assetID, const std::string& subAssetID,
                   SpriteCallback callback);
    /// Loads the atlas `assetID` and takes its sprite `subAssetID`.
    void LoadImageFromAtlas(const HashedString& assetBundleID, const std::string& assetID,
                            const std::string& subAssetID, SpriteCallback callback);
    /// Releases every held asset, shows the sprite and tells `onSpriteChanged`.
    void ReplaceImage(std::shared_ptr<Runtime::Sprite> sprite);
    /// Nothing without an asset bundle system, and the set is kept.
    void ReleaseAssets();
    /// The editor's reset step: the image on the same object.
    void Reset();

    const HashedString& assetReferencer() const { return m_assetReferencer; }
    void SetAssetReferencer(HashedString referencer) { m_assetReferencer = std::move(referencer); }
    SpriteChanged& onSpriteChanged() { return m_onSpriteChanged; }
    const std::set<ReferencedAsset>& referencedAssets() const { return m_referencedAssets; }

    Runtime::Ref<Runtime::Image> image;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Runs on the main thread when an answer comes; the component may be gone by then.
    static void Accept(std::weak_ptr<AssetBundledImage> weak, HashedString referencer,
                       std::shared_ptr<Runtime::Sprite> sprite, std::string requestGUID, HashedString assetBundleID,
                       std::string assetID);
    static void Hold(std::weak_ptr<AssetBundledImage> weak, HashedString referencer, HashedString assetBundleID,
                     std::string assetID);

    HashedString m_assetReferencer;
    std::string m_requestGUID;
    std::set<ReferencedAsset> m_referencedAssets;
    SpriteChanged m_onSpriteChanged;
};

} // namespace Vantor
