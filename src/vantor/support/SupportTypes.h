#pragma once

namespace Vantor
{

/// The player-support scene classes.
void RegisterSupportTypes();

} // namespace Vantor
