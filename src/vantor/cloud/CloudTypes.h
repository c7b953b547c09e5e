#pragma once

namespace Vantor
{

/// The cloud login's scene classes.
void RegisterCloudTypes();

} // namespace Vantor
