#pragma once

namespace Bindings
{

/// Registers the run-time types of every module, lowest layer first. The player calls it once, before it loads a
/// scene.
void RegisterModules();

} // namespace Bindings
