#pragma once

namespace Vantor
{

/// Registers the framework's classes with the type registry, all under the module "Vantor", and links the core to
/// the analytics service. The runtime's classes must be registered first. A second call does nothing.
void RegisterTypes();

} // namespace Vantor
