/*
 * Writes a small package of bundles and loose resources to a folder, so that tests of bundled
 * images load them through the real loader. SetUp fills the folder and starts no system;
 * StartSystems then brings up the canvas, the loader and the bundle system and steps frames until
 * the last one is ready. MakeImage needs the canvas and Referencers the bundle system, so both
 * come after StartSystems.
 */
#pragma once

#include "base/Zip.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Sprite.h"
#include "support/HttpTestServer.h"
#include "vantor/assets/AssetBundleSystem.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/ui/AssetBundledImage.h"
#include "vantor/ui/UiComponentsFixture.h"

namespace VantorTesting
{

// The header of a PNG is all that a texture reads: this one says 4 × 2.
inline std::string Png(int width = 4, int height = 2)
{
    // The length is given because the text holds zero bytes; without it the string would end after
    // the 8-byte signature. Signature 8, chunk length 4 and chunk type 4 make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Big-endian, as PNG stores its numbers: a width of 4 becomes 00 00 00 04.
    for (const int value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((value >> shift) & 0xFF);
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return png;
}

inline constexpr const char* Atlas = R"({"width":128,"height":64,"sprites":[{"name":"coin","rect":[0,0,32,32]}]})";

/// Bundles and resources with images and an atlas, an asset loader and an asset bundle system.
class ImagesFixture : public UiComponentsFixture
{
protected:
    void SetUp() override
    {
        UiComponentsFixture::SetUp();
        Bundle("Android", {{"AssetBundleManifest.json", R"({"icons":[]})"}});
        Bundle("icons", {{"gem.png", Png()}, {"star.png", Png(8, 8)}, {"ui_atlas.spriteatlas", Atlas}});
        folder.Write("package/resources/icons/gem.png", Png());
        folder.Write("package/resources/ui_atlas.spriteatlas", Atlas);
    }

    void Bundle(const std::string& id, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        Base::ZipWriter zip;
        for (const auto& [name, bytes] : entries)
            zip.Add(name, bytes);
        folder.Write("package/assets/" + id, zip.Finish());
    }

    void StartSystems()
    {
        StartUi();
        loaderSystem = Add<Vantor::LocalAssetLoader>();
        bundles = Add<Vantor::AssetBundleSystem>();
        RunUntil([&] { return bundles->systemStatus() == Vantor::SystemStatus::ready; });
    }

    void RunUntil(const std::function<bool()>& done)
    {
        // A failed ASSERT leaves this function only, so after a timeout the caller goes on with
        // the failure recorded.
        ASSERT_TRUE(Testing::StepUntil([&] { Frames(1); }, done));
    }

    std::shared_ptr<Vantor::AssetBundledImage> MakeImage()
    {
        const auto rect = Rect("image", *canvasObject);
        rect->Owner().AddComponent<Runtime::Image>();
        return rect->Owner().AddComponent<Vantor::AssetBundledImage>();
    }

    std::set<std::string> Referencers(const std::string& bundle, const std::string& asset)
    {
        std::set<std::string> names;
        // find adds no entry, so an asset the system does not hold gives an empty set, as does one
        // without references.
        const auto found = bundles->assets.find(Vantor::AssetBundleSystem::AssetKey(bundle, asset));
        if (found != bundles->assets.end())
            if (const auto* references = found->second->GetReferences())
                for (const auto& reference : *references)
                    names.insert(reference.ToString());
        return names;
    }

    std::shared_ptr<Vantor::LocalAssetLoader> loaderSystem;
    std::shared_ptr<Vantor::AssetBundleSystem> bundles;
};

} // namespace VantorTesting
