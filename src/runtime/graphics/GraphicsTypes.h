#pragma once

namespace Runtime
{

/// Registers the graphics components for scene data, the ".shader" and ".mat" asset kinds and the built-in shaders.
/// The runtime's type registration calls it.
void RegisterGraphicsTypes();

} // namespace Runtime
