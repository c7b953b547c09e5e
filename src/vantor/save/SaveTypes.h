#pragma once

namespace Vantor
{

/// Registers the save contracts and classes with the type registry under the module "Vantor". Anyone who registers a
/// data source or a store may call it first; a second call does nothing.
void RegisterSaveTypes();

} // namespace Vantor
