#pragma once

namespace Vantor
{

/// Registers the framework's UI components and text-label bridges.
void RegisterUiTypes();

} // namespace Vantor
