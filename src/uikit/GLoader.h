#pragma once

#include "uikit/GObject.h"

#include <functional>
#include <memory>
#include <string>

namespace UiKit
{

class NTexture;

/// Shows whatever an address names: an item of a loaded package ("ui://package/item"), or an image from outside the
/// packages, which the loader fetches through its external hooks. A subclass that the factory makes in place of
/// every loader (`UIObjectFactory::SetLoaderExtension`) overrides those hooks; the plain loader has no outside source
/// and shows its error state.
///
/// While it shows a texture, the loader counts as one of its displays (`NTexture::refCount`).
class GLoader : public GObject
{
public:
    ~GLoader() override;

    const std::string& url() const { return m_url; }
    /// A new address: the old content is let go, then the new one loaded.
    void SetUrl(std::string url);

    /// The texture shown now, none while loading, after a failure or for a package item.
    const std::shared_ptr<NTexture>& texture() const { return m_texture; }
    /// True after an external load failed, until the next address.
    bool errorState() const { return m_errorState; }

protected:
    /// The address is not a package item: fetch it, and answer through `OnExternalLoadSuccess` or
    /// `OnExternalLoadFailed`, now or later.
    virtual void LoadExternal();
    /// The loader lets go of a texture that `LoadExternal` gave it.
    virtual void FreeExternal(const std::shared_ptr<NTexture>& texture);

    void OnExternalLoadSuccess(const std::shared_ptr<NTexture>& texture);
    void OnExternalLoadFailed();

    void OnDispose() override;

private:
    void ClearContent();

    std::string m_url;
    std::shared_ptr<NTexture> m_texture;
    bool m_external = false;
    bool m_errorState = false;
};

/// Makes the kit's elements; the game may put its own loader class in place of the kit's.
class UIObjectFactory
{
public:
    using LoaderMaker = std::function<std::shared_ptr<GLoader>()>;

    /// Every loader that a package builds from now on comes from `maker`; none restores the kit's own.
    static void SetLoaderExtension(LoaderMaker maker);
    static std::shared_ptr<GLoader> NewLoader();
};

} // namespace UiKit
