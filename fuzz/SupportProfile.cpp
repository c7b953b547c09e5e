// Support profiles from the back end: the XML text kept in the player's data. A profile that reads must answer the
// save system's property and every giver's actions, and must write back every action element and comment it holds,
// without a byte-order mark, as a text that reads as a profile; what that one writes must read and write the same
// text again. Consuming an action leaves one fewer.
//
// Writing drops each U+FEFF: a name of nothing else would be written as no name at all, so the input goes without
// them. A text node of nothing else goes too, which is why only the second text must stay as it is.

#include "vantor/support/SupportProfile.h"

#include "FuzzSupport.h"
#include "runtime/types/RuntimeTypes.h"
#include "vantor/VantorMoreTypes.h"
#include "vantor/VantorTypes.h"
#include "vantor/save/IPersistentDataResolver.h"
#include "vantor/support/SupportActions.h"

#include <cstdlib>

using namespace Vantor;

namespace
{

/// Every kind of action that a giver asks for; the first one found, for the caller to consume.
std::shared_ptr<ISupportAction> ReadActions(SupportProfile& profile)
{
    std::shared_ptr<ISupportAction> first;
    const auto keep = [&first](const auto& actions) {
        if (!first && !actions.empty())
            first = actions.front();
    };
    keep(profile.GetActions<GiveAwardablesAction>(GiveAwardablesAction::TAG));
    keep(profile.GetActions<GivePurchasableAction>(GivePurchasableAction::TAG));
    keep(profile.GetActions<MailLetterAction>(MailLetterAction::TAG));
    keep(profile.GetActions<MessageAction>(MessageAction::TAG));
    return first;
}

/// The elements and comments in the action lists of the text's profile. Text between them is no action, and two
/// runs of it written side by side read back as one.
std::size_t ActionElements(std::string_view xml)
{
    pugi::xml_document document;
    document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
    for (const auto& root : document.children())
    {
        if (root.type() != pugi::node_element || !XmlSerializer::NameEquals(root, SupportProfile::TAG))
            continue;
        std::size_t count = 0;
        for (const auto& list : root.children())
            if (list.type() == pugi::node_element && XmlSerializer::NameEquals(list, SupportProfile::TAG_ACTIONS))
                for (const auto& action : list.children())
                    count += action.type() == pugi::node_element || action.type() == pugi::node_comment ? 1 : 0;
        return count;
    }
    return 0;
}

std::string Write(const SupportProfile& profile)
{
    return XmlSerializer::SerializeObject(profile, true, false);
}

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
    std::string input(Fuzz::Bytes(data, size));
    static constexpr std::string_view bom = "\xEF\xBB\xBF";
    for (auto at = input.find(bom); at != std::string::npos; at = input.find(bom, at < 2 ? 0 : at - 2))
        input.erase(at, bom.size());
    const auto profile = SupportProfile::DeserializeXml(input);
    if (!profile || profile->isMalformed())
        return 0;
    profile->GetProperty<SaveBehaviour>(HashedString("saveBehaviour"), SaveBehaviour::default_);
    const auto action = ReadActions(*profile);

    const auto text = Write(*profile);
    const auto again = SupportProfile::DeserializeXml(text);
    if (text.find(bom) != std::string::npos || !again || again->isMalformed() ||
        ActionElements(text) != ActionElements(input))
        std::abort();
    ReadActions(*again);
    const auto second = Write(*again);
    const auto third = SupportProfile::DeserializeXml(second);
    if (!third || third->isMalformed())
        std::abort();
    ReadActions(*third);
    if (Write(*third) != second)
        std::abort();

    if (action)
    {
        const auto count = profile->actionCount();
        if (!profile->ConsumeAction(*action) || profile->actionCount() != count - 1 || !profile->isDirty() ||
            profile->ConsumeAction(*action))
            std::abort();
        Write(*profile);
    }
    return 0;
}
