// Replies of the back end: the first byte chooses which call's result the JSON text is read as, as the client
// reads the "data" of a successful reply. A reply that cannot be read must raise `FormatError` and nothing else.

#include "FuzzSupport.h"
#include "base/Errors.h"
#include "base/Json.h"
#include "services/playfab/PlayFabJson.h"

namespace PlayFabJson = Services::PlayFabJson;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto text = Fuzz::Bytes(data + 1, size - 1);
    try
    {
        if (data[0] % 12 == 11)
        {
            PlayFabJson::ReadDate(text);
            return 0;
        }
        const auto reply = Base::ParseJson(text);
        const auto* object = reply.if_object();
        if (!object)
            return 0;
        std::string ticket;
        switch (data[0] % 12)
        {
        case 0:
            PlayFabJson::ReadLoginResult(*object, ticket);
            break;
        case 1:
            PlayFabJson::ReadEmptyResult(*object);
            break;
        case 2:
            PlayFabJson::ReadGetAccountInfoResult(*object);
            break;
        case 3:
            PlayFabJson::ReadGetUserDataResult(*object);
            break;
        case 4:
            PlayFabJson::ReadUpdateUserDataResult(*object);
            break;
        case 5:
            PlayFabJson::ReadUpdateUserTitleDisplayNameResult(*object);
            break;
        case 6:
            PlayFabJson::ReadGetTitleDataResult(*object);
            break;
        case 7:
            PlayFabJson::ReadGetTitleNewsResult(*object);
            break;
        case 8:
            PlayFabJson::ReadExecuteCloudScriptResult(*object);
            break;
        case 9:
            PlayFabJson::ReadGetTimeResult(*object);
            break;
        case 10:
            PlayFabJson::ReadWriteEventResponse(*object);
            break;
        }
    }
    catch (const Base::FormatError&)
    {}
    return 0;
}
