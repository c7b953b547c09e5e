#pragma once

#include "uikit/GLoader.h"

#include <memory>
#include <string>

namespace Game
{

/// The game's loader class, which the GUI manager makes the kit use for every loader: an image from outside the
/// packages is an icon url, fetched through the GUI manager's icon table.
class ExGLoader : public UiKit::GLoader
{
public:
    /// Shown only while the loader is alive and still asks for that url.
    void OnLoadSuccess(const std::shared_ptr<UiKit::NTexture>& texture, const std::string& texture_url);
    /// Shows the error state, whatever url failed.
    void OnLoadFail(const std::string& failed_url);

protected:
    void LoadExternal() override;
    /// Nothing: the icon table owns the texture, and the kit's count already marks it idle.
    void FreeExternal(const std::shared_ptr<UiKit::NTexture>& /*texture*/) override {}
};

} // namespace Game
