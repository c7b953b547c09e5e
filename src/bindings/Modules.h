#pragma once

namespace Bindings
{

/// Registers the run-time types of every module, lowest layer first, and what Lua sees of them. The player calls it
/// once, before it loads a scene.
void RegisterModules();

} // namespace Bindings
