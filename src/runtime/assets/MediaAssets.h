#pragma once

#include "runtime/assets/Asset.h"
#include "runtime/audio/AudioClip.h"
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

/// Makes the kinds above, textures and sounds known to `AssetKinds`, by suffix. The runtime's type registration
/// calls it.
void RegisterMediaAssetKinds();

} // namespace Runtime
