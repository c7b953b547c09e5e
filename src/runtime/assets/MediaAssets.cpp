#include "runtime/assets/MediaAssets.h"

#include "base/Errors.h"
#include "base/Json.h"

#include <stb/stb_image.h>

#include <limits>

namespace Runtime
{

TemplateAsset::TemplateAsset(std::string name, std::string_view json)
    : Asset(std::move(name)), m_template(Base::ParseJson(json))
{}

Texture::Texture(std::string name, std::string bytes) : Asset(std::move(name)), m_bytes(std::move(bytes))
{
    int channels = 0;
    if (m_bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(m_bytes.data()), static_cast<int>(m_bytes.size()),
                               &m_width, &m_height, &channels))
        throw Base::FormatError("The texture " + Name() + " is no image that can be read");
}

void RegisterMediaAssetKinds()
{
    AssetKinds::Register(".template", [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
        return std::make_shared<TemplateAsset>(std::move(name), bytes);
    });
    for (const char* suffix : {".png", ".jpg"})
        AssetKinds::Register(suffix, [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
            return std::make_shared<Texture>(std::move(name), std::move(bytes));
        });
    RegisterAudioAssetKinds();
}

} // namespace Runtime
