// Resource lists from the resource server and from the data folder: one "name|md5|size|lvl" entry a line. Whatever
// a line reads as must write back to a line that reads the same, and its name must stay inside the folder.

#include "corvane/update/ResourceList.h"

#include "FuzzSupport.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "corvane/update/FileAssetInfo.h"

#include <cstdlib>

using CorvaneEngine::FileAssetInfo;
using CorvaneEngine::ResourceList;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = Fuzz::Bytes(data, size);
    for (const auto line : ResourceList::Lines(text))
    {
        try
        {
            const auto entry = FileAssetInfo::Parse(line);
            if (!Base::IsSafeRelativeName(entry.name) || FileAssetInfo::Parse(entry.ToString()) != entry)
                std::abort();
        }
        catch (const Base::FormatError&)
        {}
    }

    // The stored lists are read by the forgiving load, which must keep every line that reads and drop the others.
    const std::string path = Fuzz::WriteScratchFile(ResourceList::ASSETS_FILE, text);
    const auto entries = ResourceList::Load(path, [](std::string_view, const std::string&) {});
    for (const auto& [name, entry] : entries)
        if (name != entry.name)
            std::abort();
    return 0;
}
