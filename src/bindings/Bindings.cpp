#include "bindings/Bindings.h"

namespace Bindings
{

void BindAll(Script::State& state)
{
    // Lower layers first: a class's bases must be bound before it.
    BindRuntime(state);
    BindHttp(state);
    BindCorvaneCore(state);
    BindNetwork(state);
    BindAssets(state);
    BindSound(state);
    BindWorld(state);
    BindUpdate(state);
    BindUpdater(state);
    BindGameLua(state);
    BindHelpers(state);
    BindMotion(state);
    BindUiKit(state);
    BindGui(state);
    BindPresentation(state);
}

} // namespace Bindings
