#pragma once

#include "base/DateTime.h"

#include <string>

namespace Base
{

/// The shortest text that reads back as the same double: "0.1", "1E+15", "5E-324", "NaN", "-Infinity". Plain digits
/// for a decimal exponent from -4 to 14, scientific otherwise.
std::string ToText(double value);
/// The same for a float, which turns scientific from a decimal exponent of 7.
std::string ToText(float value);
/// "MM/dd/yyyy HH:mm:ss"
std::string ToText(DateTime value);
/// "[-][d.]hh:mm:ss[.fffffff]"
std::string ToText(TimeSpan value);

} // namespace Base
