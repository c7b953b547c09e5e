// Archives from outside: the package, downloaded archives. Every entry is read, which checks its CRC.

#include "FuzzSupport.h"
#include "base/Errors.h"
#include "base/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const auto archive = Base::ZipArchive::FromBytes(std::string(Fuzz::Bytes(data, size)));
        for (std::size_t i = 0; i < archive.EntryCount(); ++i)
        {
            try
            {
                const auto name = archive.EntryName(i);
                archive.Read(i);
                archive.Find(name);
            }
            catch (const Base::FormatError&)
            {}
        }
    }
    catch (const Base::FormatError&)
    {}
    return 0;
}
