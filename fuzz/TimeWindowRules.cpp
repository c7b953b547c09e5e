// Time-window rules from outside (mail letters, offers): lines of "kind|arguments", the kind chosen by the line's
// first byte. A window made of them must answer its three questions around a few moments without failing.

#include "FuzzSupport.h"
#include "base/Text.h"
#include "runtime/types/RuntimeTypes.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTypes.h"
#include "vantor/time/TimeWindow.h"

using namespace Vantor;

namespace
{

const char* const kinds[] = {"NoEarlierThanAbsolute", "NoLaterThanAbsolute", "NoEarlierThanRelative",
                             "NoLaterThanRelative",   "CyclingAbsolute",     "CyclingRelative"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietLog();
    Runtime::RegisterTypes();
    Vantor::RegisterTypes();
    Vantor::RegisterMoreTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<TimeWindowRuleModel> models;
    for (const auto line : Base::Split(Fuzz::Bytes(data, size), '\n'))
    {
        if (line.empty() || models.size() == 4)
            continue;
        models.push_back({kinds[static_cast<unsigned char>(line[0]) % std::size(kinds)], std::string(line.substr(1))});
    }
    const auto start = Base::DateTime::FromParts({2024, 1, 1}, Base::DateTimeKind::Utc);
    TimeWindow window(start, models);
    for (const auto& moment : {start, Base::DateTime::FromParts({2024, 2, 29, 23, 59}, Base::DateTimeKind::Utc),
                               Base::DateTime::FromParts({1, 1, 1}, Base::DateTimeKind::Utc),
                               Base::DateTime::FromParts({9999, 12, 31}, Base::DateTimeKind::Utc)})
    {
        window.IsTimeValid(moment);
        window.GetNextValidTime(moment);
        window.GetNextInvalidTime(moment);
    }
    return 0;
}
