// Letters from the mail server, as JSON. The first byte chooses the kind of letter. A letter that reads must answer
// every question a mailbox asks of it, and its record must read back to the same record.

#include "vantor/mail/MailLetter.h"

#include "FuzzSupport.h"
#include "base/Errors.h"
#include "base/Json.h"
#include "runtime/types/RuntimeTypes.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTypes.h"
#include "vantor/time/TimeWindow.h"

#include <cstdlib>

using namespace Vantor;

namespace
{

std::shared_ptr<BasicMailLetter> Read(int kind, const boost::json::value& json)
{
    switch (kind % 3)
    {
    case 0:
        return BasicMailLetter::FromJson(json);
    case 1:
        return MailLetter::FromJson(json);
    default:
        return MultiLingualMailLetter::FromJson(json);
    }
}

} // namespace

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
    if (size == 0)
        return 0;
    std::shared_ptr<BasicMailLetter> letter;
    try
    {
        letter = Read(data[0], Base::ParseJson(Fuzz::Bytes(data + 1, size - 1)));
    }
    catch (const Base::FormatError&)
    {
        return 0;
    }
    if (!letter)
        return 0;
    letter->isPlatformSupported();
    letter->isVersionSupported();
    if (const auto& window = letter->timeWindow())
    {
        const auto now = Base::DateTime::FromParts({2024, 3, 1, 12, 0}, Base::DateTimeKind::Utc);
        window->IsTimeValid(now);
        window->GetNextValidTime(now);
        window->GetNextInvalidTime(now);
    }
    const auto record = letter->ToJson();
    const auto again = Read(data[0], record);
    if (!again || again->ToJson() != record)
        std::abort();
    letter->RemoveEmptyEntries();
    letter->ToJson();
    return 0;
}
