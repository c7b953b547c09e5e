#pragma once

namespace Script
{
class State;
template <class T>
class ClassBinder;
} // namespace Script

namespace Game
{
class ExpressionHelper;
}

namespace Bindings
{

/// Declares to a new Lua state every class, member and enumeration that scripts reach, area by area.
void BindAll(Script::State& state);

// One function an area, each in its own file below this folder.
void BindRuntime(Script::State& state);
void BindScene(Script::State& state);
void BindHttp(Script::State& state);
void BindCorvaneCore(Script::State& state);
void BindWorld(Script::State& state);
void BindNetwork(Script::State& state);
void BindAssets(Script::State& state);
void BindSound(Script::State& state);
void BindUpdate(Script::State& state);
void BindUpdater(Script::State& state);
void BindGameLua(Script::State& state);
void BindHelpers(Script::State& state);
void BindMotion(Script::State& state);
void BindUiKit(Script::State& state);
void BindGui(Script::State& state);
void BindEngine(Script::State& state);
void BindPresentation(Script::State& state);
// Groups of the helper library's operations, declared by their own areas on the one class.
void BindNavigationHelpers(Script::ClassBinder<Game::ExpressionHelper>& helper);
void BindWorldHelpers(Script::ClassBinder<Game::ExpressionHelper>& helper);

} // namespace Bindings
