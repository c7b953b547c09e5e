#pragma once

namespace Game
{

/// Registers the shell's classes with the type registry, after the engine layer's.
void RegisterTypes();

} // namespace Game
