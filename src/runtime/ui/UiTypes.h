#pragma once

namespace Runtime
{

/// Registers the UI's components and the sprite atlas's file kind. The runtime's type registration calls it.
void RegisterUiTypes();

} // namespace Runtime
