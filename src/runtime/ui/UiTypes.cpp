#include "runtime/ui/UiTypes.h"

#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RichTextLabel.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Sprite.h"
#include "runtime/ui/Text.h"

namespace Runtime
{

void RegisterUiTypes()
{
    auto& registry = TypeRegistry::Instance();
    registry.Register<RectTransform, Component>("Runtime");
    registry.Register<Canvas, Component>("Runtime");
    registry.Register<CanvasRenderer, Component>("Runtime");
    registry.Register<Graphic, Component>("Runtime");
    registry.Register<Text, Graphic>("Runtime");
    registry.Register<RichTextLabel, Graphic>("Runtime");
    registry.Register<Image, Graphic>("Runtime");
    registry.Register<LayoutElement, Component>("Runtime");
    registry.Register<ScrollRect, Component>("Runtime");
    AssetKinds::Register(".spriteatlas", [](std::string name, std::string bytes) -> std::shared_ptr<Asset> {
        return SpriteAtlas::FromJson(std::move(name), bytes);
    });
}

} // namespace Runtime
