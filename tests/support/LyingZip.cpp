#include "support/LyingZip.h"

#include <stdexcept>

namespace Testing
{

namespace
{

std::uint32_t Get(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int index = size - 1; index >= 0; --index)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(index)));
    return value;
}

void Put(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t index = 0; index < 4; ++index)
        bytes.at(at + index) = static_cast<char>((value >> (8 * index)) & 0xFF);
}

} // namespace

std::string WithDeclaredSize(std::string archive, std::string_view name, std::uint32_t size,
                             std::optional<std::uint32_t> compressed)
{
    // Central directory headers, each followed by its name: the compressed size at 20, the uncompressed size at 24,
    // the name's length at 28, the local header's offset at 42; in the local header the sizes are at 18 and 22.
    const std::string central("PK\x01\x02", 4);
    for (auto at = archive.find(central); at != std::string::npos; at = archive.find(central, at + 4))
    {
        const std::uint32_t length = Get(archive, at + 28, 2);
        if (archive.compare(at + 46, length, name) != 0 || length != name.size())
            continue;
        const std::uint32_t local = Get(archive, at + 42, 4);
        Put(archive, at + 24, size);
        Put(archive, local + 22, size);
        if (compressed)
        {
            Put(archive, at + 20, *compressed);
            Put(archive, local + 18, *compressed);
        }
        return archive;
    }
    throw std::invalid_argument("The archive has no entry " + std::string(name));
}

} // namespace Testing
