/*
 * Fetches a loader's outside image through the GUI manager and hands the answer back to the
 * loader. Without a facade or a `GameGuiManager` the load fails at once, so the loader still gets
 * a result.
 */
#include "game/ui/ExGLoader.h"

#include "corvane/core/Facade.h"
#include "game/managers/GameGuiManager.h"

namespace Game
{

void ExGLoader::LoadExternal()
{
    const auto facade = CorvaneEngine::Facade::SharedInstance();
    const auto gui = facade ? std::dynamic_pointer_cast<GameGuiManager>(facade->GuiManager()) : nullptr;
    if (!gui)
    {
        OnExternalLoadFailed();
        return;
    }
    // A late answer finds the loader gone, or showing something else, and is dropped.
    const std::weak_ptr<ExGLoader> weak = std::static_pointer_cast<ExGLoader>(shared_from_this());
    gui->LoadIcon(
        url(),
        [weak](const std::shared_ptr<UiKit::NTexture>& texture, const std::string& textureUrl) {
            // The request holds no owning reference; locking keeps the loader alive just for the
            // call.
            if (const auto loader = weak.lock())
                loader->OnLoadSuccess(texture, textureUrl);
        },
        [weak](const std::string& failedUrl) {
            if (const auto loader = weak.lock())
                loader->OnLoadFail(failedUrl);
        });
}

void ExGLoader::OnLoadSuccess(const std::shared_ptr<UiKit::NTexture>& texture, const std::string& texture_url)
{
    // A loader given a new url during the fetch must not show the earlier image.
    if (!url().empty() && IsAlive() && texture_url == url())
        OnExternalLoadSuccess(texture);
}

void ExGLoader::OnLoadFail(const std::string& /*failed_url*/)
{
    OnExternalLoadFailed();
}

} // namespace Game
