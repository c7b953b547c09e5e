#pragma once

#include "vantor/text/ITextFormatter.h"

namespace Vantor
{

class Localizer;

/// Replaces "[key]" by the localized text of the key, which passes the localizer's default formatters in turn, so
/// references nest. A reference that the localizer refuses to expand (a cycle, or too deep) stays as written.
class LocalizationReferenceReplacer : public ITextFormatter
{
public:
    /// The localizer must outlive the replacer; its own default replacer is one it owns.
    explicit LocalizationReferenceReplacer(Localizer& localizer) : localizer(&localizer) {}

    std::string FormatText(std::string input) override;

    char replacementPrefix = '[';
    char replacementSuffix = ']';
    Localizer* localizer;
};

} // namespace Vantor
