#pragma once

namespace Runtime
{

/// Registers the runtime's classes with the type registry: the component base, then the components that scene data
/// may name.
void RegisterTypes();

} // namespace Runtime
