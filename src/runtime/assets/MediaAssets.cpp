/*
 * Registers maker functions by file suffix with `AssetKinds`, so that a file's name and bytes
 * become a template, a texture or a sound. Template text is parsed while the asset is constructed,
 * so malformed text raises its error there.
 */
#include "runtime/assets/MediaAssets.h"

#include "base/Errors.h"
#include "base/Json.h"

namespace Runtime
{

TemplateAsset::TemplateAsset(std::string name, std::string_view json)
    : Asset(std::move(name)), m_template(Base::ParseJson(json))
{}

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
