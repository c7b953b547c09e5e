/*
 * Turns an address into a sprite and hands it to an optional callback, which gets null on failure.
 * DownloadSprite sorts addresses by scheme, ignoring case: packaged paths go to the asset loader,
 * web addresses to a routine that the loader runs, and the rest is refused. Both ways build
 * sprites from textures with CreateSpriteFromTexture.
 */
#include "vantor/ui/UITools.h"

#include "base/Files.h"
#include "base/Text.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/io/Log.h"
#include "runtime/io/WebRequest.h"
#include "runtime/ui/Sprite.h"
#include "vantor/assets/AssetLoader.h"

namespace Vantor
{

namespace
{

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The length is tested first, so a text shorter than the prefix is no match.
    return text.size() >= prefix.size() && Base::EqualsIgnoreCaseAscii(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::shared_ptr<Runtime::Sprite> UITools::CreateSpriteFromTexture(std::shared_ptr<Runtime::Texture> texture)
{
    // The size is read here because the next statement moves the texture away.
    const Runtime::UiRect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Runtime::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 100, 0,
                                   Runtime::Sprite::MeshType::FullRect);
}

std::shared_ptr<Runtime::Sprite> UITools::AsSprite(const std::shared_ptr<Runtime::Asset>& asset)
{
    if (auto sprite = std::dynamic_pointer_cast<Runtime::Sprite>(asset))
        return sprite;
    if (auto texture = std::dynamic_pointer_cast<Runtime::Texture>(asset))
        return CreateSpriteFromTexture(std::move(texture));
    return nullptr;
}

void UITools::DownloadSprite(const std::string& url, SpriteCallback callback)
{
    // Holds the callback by reference, so it may be used only before the callback is moved into
    // one of the two loads.
    const auto refuse = [&](const std::string& why) {
        Runtime::Log::Error("[UITools] " + why);
        if (callback)
            callback(nullptr);
    };
    // Needed for web addresses too, since the loader runs their routine.
    if (!AssetLoader::exists())
        return refuse("There is no asset loader to load the sprite \"" + url + "\"");
    if (StartsWithIgnoringCase(url, AssetScheme))
    {
        const auto id = url.substr(AssetScheme.size());
        // The id comes with the data (a mail, a server's list), so it must not climb out of the resources.
        if (!Base::IsSafeRelativeName(id))
            return refuse("The sprite \"" + url + "\" lies outside the packaged resources");
        AssetLoader::instance()->LoadAssetAsync(
            id, IAssetLoader::AssetSource::resource,
            [callback = std::move(callback)](std::shared_ptr<Runtime::Asset> asset) {
                if (callback)
                    callback(AsSprite(asset));
            });
        return;
    }
    // Only the web: an address of the package or of the device's files is no download.
    if (!StartsWithIgnoringCase(url, "http://") && !StartsWithIgnoringCase(url, "https://"))
        return refuse("The sprite \"" + url + "\" is neither a packaged asset nor an http or https address");
    AssetLoader::instance()->StartRoutine(DownloadSpriteFromWeb(url, std::move(callback)));
}

// Both parameters are taken by value: the routine goes on after its caller has returned, when
// references could dangle.
Runtime::Routine UITools::DownloadSpriteFromWeb(std::string url, SpriteCallback callback)
{
    const auto request = Runtime::WebRequest::Get(url)->SendWebRequest();
    auto done = Runtime::WaitFor(request);
    co_await done;
    // An error doesn't end the routine; a body that came with it is still tried as an image.
    if (const auto& error = request->Error(); error && !error->empty())
        Runtime::Log::Error(*error);
    std::shared_ptr<Runtime::Texture> texture;
    try
    {
        // An empty body is never decoded and leaves the texture null, as a failed decode does.
        if (!request->Data().empty())
            texture = std::make_shared<Runtime::Texture>(Runtime::AssetName(url), request->Data());
    }
    catch (const Base::FormatError&)
    {
        // Not an image: the handler holds no texture.
    }
    if (callback)
        callback(texture ? CreateSpriteFromTexture(std::move(texture)) : nullptr);
}

} // namespace Vantor
