/*
 * Fills the tokens of a text from a map of named replacements; TextTools does the scanning, and
 * the callback here writes what stands for each token.
 */
#include "vantor/text/TextReplacer.h"

#include "vantor/text/TextTools.h"

namespace Vantor
{

std::string TextReplacer::FormatText(std::string input)
{
    return TextTools::FindAndReplaceTokens(
        std::move(input), replacementPrefix, replacementSuffix, [this](std::string_view token, std::string& output) {
            // An empty token skips the lookup, so an empty key in the map is not used.
            const auto found = token.empty() ? m_replacements.end() : m_replacements.find(std::string(token));
            if (found != m_replacements.end())
                output += found->second;
            else
                output.append(1, replacementPrefix).append(token).append(1, replacementSuffix);
        });
}

} // namespace Vantor
