#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/graphics/Texture.h"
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

/// A ".wav", ".ogg" or ".mp3" sound, kept as its file's bytes.
class AudioClip : public Asset
{
public:
    AudioClip(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes)) {}
    const std::string& EncodedBytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// Makes the kinds above and textures known to `AssetKinds`, by suffix. The runtime's type registration calls it.
void RegisterMediaAssetKinds();

} // namespace Runtime
