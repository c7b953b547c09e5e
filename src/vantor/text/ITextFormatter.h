#pragma once

#include <string>

namespace Vantor
{

/// Replaces one kind of token in a text. A formatter takes the text by value and hands it back as it came when it
/// found nothing to replace, so a text without tokens passes every formatter without being copied.
class ITextFormatter
{
public:
    virtual ~ITextFormatter() = default;

    virtual std::string FormatText(std::string input) = 0;
};

} // namespace Vantor
