/*
 * Passes each bracketed token to the localizer, whose Localize can lead back here for references
 * inside the text it returns.
 */
#include "vantor/text/LocalizationReferenceReplacer.h"

#include "vantor/text/Localizer.h"
#include "vantor/text/TextTools.h"

namespace Vantor
{

std::string LocalizationReferenceReplacer::FormatText(std::string input)
{
    return TextTools::FindAndReplaceTokens(
        std::move(input), replacementPrefix, replacementSuffix, [this](std::string_view token, std::string& output) {
            const HashedString key(token);
            // A refused token gets its delimiters back: "title" comes out as "[title]".
            if (localizer->ClaimReference(key))
                output += localizer->Localize(key);
            else
                output.append(1, replacementPrefix).append(token).append(1, replacementSuffix);
        });
}

} // namespace Vantor
