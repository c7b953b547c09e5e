#pragma once

namespace Vantor
{

/// The consent systems and the pop-up, for scene data.
void RegisterConsentTypes();

} // namespace Vantor
