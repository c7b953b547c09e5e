#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Vantor
{

/// What a data source makes of the copy it was given.
enum class PersistentLoadResolution : std::int32_t
{
    successful = 0,
    /// This copy is unusable: try the other stored copy.
    useAlternate = 1,
    /// Start from an empty save.
    useEmpty = 2,
};
BOOST_DESCRIBE_ENUM(PersistentLoadResolution, successful, useAlternate, useEmpty)

} // namespace Vantor
