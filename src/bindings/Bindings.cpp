#include "bindings/Bindings.h"

namespace Bindings
{

void BindAll(Script::State& state)
{
    // Lower layers first: a class's bases must be bound before it.
    BindRuntime(state);
    BindScene(state);
    BindHttp(state);
    BindCorvaneCore(state);
    BindNetwork(state);
    BindAssets(state);
    BindWorld(state);
    BindSound(state);
    BindUpdate(state);
    BindUpdater(state);
    BindGameLua(state);
    BindHelpers(state);
    BindMotion(state);
    BindUiKit(state);
    BindGui(state);
    BindEngine(state);
    BindPresentation(state);
}

} // namespace Bindings
