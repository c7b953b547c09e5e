#pragma once

namespace CorvaneEngine
{

/// Registers the engine layer's components with the type registry, after the runtime's: the managers with their
/// bases, and `View`, which scene data may name; and the command classes, which scripts name when they register a
/// command.
void RegisterTypes();

} // namespace CorvaneEngine
