#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/SceneTemplate.h"

#include <string>

namespace Runtime
{

/// A ".template" file of a bundle: one scene object in the form of scene data, from which copies are made.
class TemplateAsset : public Asset
{
public:
    /// Raises `FormatError` for text that is no template.
    TemplateAsset(std::string name, std::string_view json);
    const SceneTemplate& Template() const { return m_template; }

private:
    SceneTemplate m_template;
};

/// A ".png" or ".jpg" image. Its size is read from the file's header; the pixels are decoded when first asked for.
class Texture : public Asset
{
public:
    /// Raises `FormatError` for bytes that are no image.
    Texture(std::string name, std::string bytes);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& EncodedBytes() const { return m_bytes; }

private:
    std::string m_bytes;
    int m_width = 0;
    int m_height = 0;
};

/// Makes the kinds above known to `AssetKinds`, by suffix. The runtime's type registration calls it.
void RegisterMediaAssetKinds();

} // namespace Runtime
