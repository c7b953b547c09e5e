#pragma once

namespace Vantor
{

/// Registers the purchase system and its processors, repeating rewards, conditions and dynamic numbers, content
/// unlocks and mail under the module "Vantor". Called by `RegisterMoreTypes`.
void RegisterEconomyTypes();

} // namespace Vantor
