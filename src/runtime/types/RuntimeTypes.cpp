#include "runtime/types/RuntimeTypes.h"

#include "runtime/assets/MediaAssets.h"
#include "runtime/scene/Component.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/UiTypes.h"
#include "runtime/video/VideoPlayer.h"

namespace Runtime
{

void RegisterTypes()
{
    auto& registry = TypeRegistry::Instance();
    registry.Register<Component>("Runtime");
    registry.Register<VideoPlayer, Component>("Runtime");
    RegisterMediaAssetKinds();
    RegisterUiTypes();
}

} // namespace Runtime
