#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Testing
{

/// A zip archive's bytes in which the entry `name` declares `size` bytes, in its local header and in the central
/// directory, whatever it inflates to, and `compressed` bytes of data when given; its content and CRC stay those of
/// the bytes it holds. Archives as `Base::ZipWriter` makes them, without ZIP64 records. Raises
/// `std::invalid_argument` when no entry has the name.
std::string WithDeclaredSize(std::string archive, std::string_view name, std::uint32_t size,
                             std::optional<std::uint32_t> compressed = std::nullopt);

} // namespace Testing
