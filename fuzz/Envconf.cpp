// "envconf" and the version record, as the data folder holds them after a hot update or a hand edit. The input is
// the envconf file; its first line also serves as a version record.

#include "FuzzSupport.h"
#include "base/Errors.h"
#include "base/Text.h"
#include "corvane/core/Resource.h"
#include "game/config/GameConfigure.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    Fuzz::StartApplication();
    std::filesystem::create_directories(CorvaneEngine::Resource::DATA_PATH() + "/conf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = Fuzz::Bytes(data, size);
    static const std::string path = CorvaneEngine::Resource::DATA_PATH() + "/conf/envconf.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));

    auto& configure = Game::GameConfigure::Instance();
    configure.SetEngineProperty();

    const auto firstLine = Base::Split(text, '\n').front();
    if (const auto record = configure.GetVersionInfoByStr(std::string(Base::Trim(firstLine))))
    {
        try
        {
            configure.HandleVersionData(*record);
        }
        catch (const Base::FormatError&)
        {
            // A field that is no number refuses the record whole.
        }
    }
    return 0;
}
