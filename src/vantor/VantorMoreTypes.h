#pragma once

namespace Vantor
{

/// Registers the framework's device, asset, tag, pool, log and text classes with the type registry, under the module
/// "Vantor", and marks the module for the type importer. Call after `RegisterTypes`. A second call does nothing.
void RegisterMoreTypes();

} // namespace Vantor
