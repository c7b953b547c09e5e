#pragma once

namespace Vantor
{

/// The analytics components and systems, for scene data.
void RegisterAnalyticsTypes();

} // namespace Vantor
