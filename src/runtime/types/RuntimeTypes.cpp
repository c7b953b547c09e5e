/*
 * Fills the shared type registry with the runtime's component classes, then lets the media,
 * graphics, physics, animation and UI groups add their own. It is meant to run once: a second call
 * raises at the first registration, because that type is already there.
 */
#include "runtime/types/RuntimeTypes.h"

#include "runtime/animation/Animation.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/graphics/GraphicsTypes.h"
#include "runtime/navigation/AvoidanceController.h"
#include "runtime/navigation/NavigationSurface.h"
#include "runtime/navigation/PathAgent.h"
#include "runtime/physics/Physics.h"
#include "runtime/scene/Component.h"
#include "runtime/types/TypeRegistry.h"
#include "runtime/ui/UiTypes.h"
#include "runtime/video/VideoPlayer.h"

namespace Runtime
{

void RegisterTypes()
{
    auto& registry = TypeRegistry::Instance();
    // This has to come first. The registrations below name it as their base, and looking up a base
    // that is not yet registered raises.
    registry.Register<Component>("Runtime");
    registry.Register<VideoPlayer, Component>("Runtime");
    registry.Register<NavigationSurface, Component>("Runtime");
    registry.Register<PathAgent, Component>("Runtime");
    registry.Register<AvoidanceSimulator, Component>("Runtime");
    registry.Register<AvoidanceController, Component>("Runtime");
    RegisterMediaAssetKinds();
    RegisterGraphicsTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterUiTypes();
}

} // namespace Runtime
