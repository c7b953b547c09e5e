#pragma once

#include "base/Errors.h"

#include <boost/json/value.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace Base
{

/// JSON text that cannot be read, with the byte offset at which reading stopped.
struct JsonError : FormatError
{
    JsonError(const std::string& message, std::size_t offset) : FormatError(message), offset(offset) {}

    std::size_t offset;
};

struct JsonReadOptions
{
    /// Deeper text is refused rather than read, so that no input can exhaust the stack of a later walk.
    int maxDepth = 512;
    /// Ignores whatever follows the first complete value, where a reader has always done so.
    bool stopAfterValue = false;
};

struct JsonStyle
{
    /// Spaces a level, with a line feed after every member and element; 0 writes compact text.
    int indent = 0;
    /// NaN and the infinities have no JSON form: written as the strings "NaN", "Infinity" and "-Infinity", or refused
    /// with a `FormatError`.
    bool nonFiniteAsStrings = true;

    static JsonStyle Compact() { return {}; }
    static JsonStyle Indented(int spaces = 2) { return {spaces}; }
};

/// Reads one JSON value. Objects keep their members in text order, and a repeated name keeps its first place and its
/// last value. A number without fraction or exponent stays an exact int64, or uint64 above that; all other numbers
/// are doubles, read as the nearest one; a number beyond the range of doubles is refused. Raises `JsonError`.
boost::json::value ParseJson(std::string_view text, const JsonReadOptions& options = {});

/// Writes a value. Doubles take their shortest round-trip form and always show a point or an exponent, so that they
/// read back as doubles: 1.0, 0.1, 1E+300.
std::string WriteJson(const boost::json::value& value, const JsonStyle& style = {});

} // namespace Base
