// Saves read back from the disk or the cloud: the packaged text of a store. The first byte chooses the packaging
// (plain JSON, GZip in Base64, and that encrypted). A text that reads as a save must package again into a text
// that reads as the same save.

#include "FuzzSupport.h"
#include "base/Json.h"
#include "runtime/types/RuntimeTypes.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTypes.h"
#include "vantor/save/AESEncryptor.h"
#include "vantor/save/DiskDataStore.h"
#include "vantor/save/PersistentData.h"

#include <array>
#include <cstdlib>

using namespace Vantor;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    Runtime::RegisterTypes();
    Vantor::RegisterTypes();
    Vantor::RegisterMoreTypes();
    Fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto stores = [] {
        std::array<std::shared_ptr<DiskDataStore>, 3> made;
        for (std::size_t i = 0; i < made.size(); ++i)
        {
            made[i] = std::make_shared<DiskDataStore>("saveData.dat");
            made[i]->compressData = i > 0;
            if (i == 2)
                made[i]->encryptor = std::make_shared<AESEncryptor>(std::string(32, 'k'), std::string(16, 'v'));
        }
        return made;
    }();
    if (size == 0)
        return 0;
    auto& store = *stores[data[0] % stores.size()];
    const auto save = store.UnpackageAndDeserialize(Fuzz::Bytes(data + 1, size - 1));
    if (!save)
        return 0;
    const auto again = store.UnpackageAndDeserialize(store.SerializeAndPackage(*save));
    if (!again || Base::WriteJson(again->ToJson()) != Base::WriteJson(save->ToJson()))
        std::abort();
    return 0;
}
