#pragma once

namespace CorvaneEngine
{

/// Registers the engine layer's components with the type registry, after the runtime's: the managers with their
/// bases, and `View`, which scene data may name.
void RegisterTypes();

} // namespace CorvaneEngine
