#include "runtime/types/RuntimeTypes.h"

#include "runtime/animation/Animation.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/GraphicsTypes.h"
#include "runtime/physics/Physics.h"
#include "runtime/scene/Component.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/video/VideoPlayer.h"

namespace Runtime
{

void RegisterTypes()
{
    auto& registry = TypeRegistry::Instance();
    registry.Register<Component>("Runtime");
    registry.Register<VideoPlayer, Component>("Runtime");
    RegisterMediaAssetKinds();
    RegisterGraphicsTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
}

} // namespace Runtime
