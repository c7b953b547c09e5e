#pragma once

#include "base/Object.h"
#include "runtime/assets/MediaAssets.h"

#include <memory>

namespace UiKit
{

/// What disposing a texture object does to the engine texture beneath it.
enum class DestroyMethod
{
    /// Leaves it: whoever made it owns it.
    None,
    /// Unloads the asset, as for a texture that came out of a bundle.
    Unload,
};

/// A texture as the UI kit shows it: a loader, an image or an icon takes one of these. It counts the displays that
/// show it now; a texture that none shows is idle.
class NTexture : public Base::Object
{
public:
    explicit NTexture(std::shared_ptr<Runtime::Texture> texture) : m_texture(std::move(texture)) {}

    const std::shared_ptr<Runtime::Texture>& nativeTexture() const { return m_texture; }
    int width() const { return m_texture ? m_texture->Width() : 0; }
    int height() const { return m_texture ? m_texture->Height() : 0; }

    int refCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    /// Never below 0.
    void ReleaseRef()
    {
        if (m_refCount > 0)
            --m_refCount;
    }

    DestroyMethod destroyMethod() const { return m_destroyMethod; }
    void SetDestroyMethod(DestroyMethod method) { m_destroyMethod = method; }

    /// The texture object reads as none; with `DestroyMethod::Unload` the engine texture is unloaded as well. A
    /// second call does nothing.
    void Dispose()
    {
        if (!IsAlive())
            return;
        SetAlive(false);
        if (m_destroyMethod == DestroyMethod::Unload && m_texture)
            m_texture->Unload();
    }

private:
    std::shared_ptr<Runtime::Texture> m_texture;
    int m_refCount = 0;
    DestroyMethod m_destroyMethod = DestroyMethod::None;
};

} // namespace UiKit
