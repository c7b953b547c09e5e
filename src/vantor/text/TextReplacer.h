#pragma once

#include "vantor/text/ITextFormatter.h"

#include <tsl/ordered_map.h>

#include <string>

namespace Vantor
{

/// Replaces "{name}" by the text the caller gave for the name. Any other token, and "{}", stays as written.
class TextReplacer : public ITextFormatter
{
public:
    using Map = tsl::ordered_map<std::string, std::string>;

    std::string FormatText(std::string input) override;

    /// Adds or replaces.
    std::string& operator[](const std::string& name) { return m_replacements[name]; }
    bool Contains(const std::string& name) const { return m_replacements.contains(name); }
    bool Remove(const std::string& name) { return m_replacements.erase(name) > 0; }
    void Clear() { m_replacements.clear(); }
    const Map& Replacements() const { return m_replacements; }

    char replacementPrefix = '{';
    char replacementSuffix = '}';

private:
    Map m_replacements;
};

} // namespace Vantor
