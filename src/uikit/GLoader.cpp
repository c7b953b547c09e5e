#include "uikit/GLoader.h"

#include "uikit/NTexture.h"

namespace UiKit
{

namespace
{
UIObjectFactory::LoaderMaker& LoaderExtension()
{
    static UIObjectFactory::LoaderMaker maker;
    return maker;
}
} // namespace

GLoader::~GLoader() = default;

void GLoader::SetUrl(std::string url)
{
    if (url == m_url)
        return;
    ClearContent();
    m_url = std::move(url);
    m_errorState = false;
    // Package items are drawn from their package; anything else is the game's to fetch.
    if (!m_url.empty() && !m_url.starts_with("ui://"))
        LoadExternal();
}

void GLoader::LoadExternal()
{
    OnExternalLoadFailed();
}

void GLoader::FreeExternal(const std::shared_ptr<NTexture>& /*texture*/) {}

void GLoader::OnExternalLoadSuccess(const std::shared_ptr<NTexture>& texture)
{
    ClearContent();
    if (!texture)
    {
        OnExternalLoadFailed();
        return;
    }
    m_texture = texture;
    m_external = true;
    m_texture->AddRef();
    m_errorState = false;
}

void GLoader::OnExternalLoadFailed()
{
    m_errorState = true;
}

void GLoader::ClearContent()
{
    // The member is emptied before the hook runs, so a `FreeExternal` that comes back here finds
    // nothing to release twice.
    if (const auto texture = std::exchange(m_texture, nullptr))
    {
        texture->ReleaseRef();
        if (std::exchange(m_external, false))
            FreeExternal(texture);
    }
}

void GLoader::OnDispose()
{
    ClearContent();
}

void UIObjectFactory::SetLoaderExtension(LoaderMaker maker)
{
    LoaderExtension() = std::move(maker);
}

std::shared_ptr<GLoader> UIObjectFactory::NewLoader()
{
    // With no maker set, or one that returns null, the plain loader is made.
    if (const auto& maker = LoaderExtension())
        if (auto loader = maker())
            return loader;
    return std::make_shared<GLoader>();
}

} // namespace UiKit
