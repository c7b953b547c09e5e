// Bundles from outside: downloaded by the hot update or packaged. Every asset is loaded by its kind.

#include "runtime/assets/AssetBundle.h"

#include "FuzzSupport.h"
#include "base/Errors.h"
#include "runtime/types/RuntimeTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    Runtime::RegisterTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        const auto bundle = Runtime::AssetBundle::LoadFromMemory(std::string(Fuzz::Bytes(data, size)), "fuzz");
        if (!bundle)
            return 0;
        try
        {
            bundle->LoadAllAssets();
        }
        catch (const Base::Error&)
        {}
        bundle->Unload(true);
    }
    catch (const Base::Error&)
    {}
    return 0;
}
