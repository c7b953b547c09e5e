#pragma once

namespace Sample
{

/// Registers the sample's components with the type registry under the module "Sample", after the engine's and the
/// framework's. A second call does nothing.
void RegisterTypes();

} // namespace Sample
