#pragma once

#include "base/Object.h"
#include "runtime/assets/MediaAssets.h"

#include <memory>

namespace UiKit
{

/// A texture as the UI kit shows it: a loader, an image or an icon takes one of these.
class NTexture : public Base::Object
{
public:
    explicit NTexture(std::shared_ptr<Runtime::Texture> texture) : m_texture(std::move(texture)) {}

    const std::shared_ptr<Runtime::Texture>& nativeTexture() const { return m_texture; }
    int width() const { return m_texture ? m_texture->Width() : 0; }
    int height() const { return m_texture ? m_texture->Height() : 0; }

private:
    std::shared_ptr<Runtime::Texture> m_texture;
};

} // namespace UiKit
