/*
 * Parses query texts into an insertion-ordered map and prints that map back as text.
 * ConstructFromQuery cuts off the name, AddPairs splits the rest at '&' and '=' and unescapes each
 * piece, and Set stores the results. The name and the original text are ordinary entries of the
 * same map, so they count and print with the parameters.
 */
#include "vantor/messaging/SmartDictionary.h"

#include <algorithm>

namespace Vantor
{

void SmartDictionary::Set(const HashedString& key, Base::Value value)
{
    if (key.IsNull())
        throw Base::ArgumentError("A SmartDictionary key cannot be null");
    // Replacing keeps the stored key, and so its text, as a map does.
    m_entries.insert_or_assign(key, std::move(value));
}

const Base::Value& SmartDictionary::At(const HashedString& key) const
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        throw Base::ArgumentError("The given key '" + key.ToString() + "' was not present in the dictionary");
    return found->second;
}

void SmartDictionary::AddPairs(std::string_view text)
{
    std::size_t start = 0;
    while (true)
    {
        // Without a further '&', find gives npos, the largest size_t, so min picks the end of the
        // text for the last pair.
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Unescaping comes after the split, so an escaped separator stays inside its piece:
        // "a=x%26y" stores "x&y" under a.
        const std::string key = UnescapeQueryFragment(pair.substr(0, equals));
        // A key without '=' gets a null value, whereas "a=" stores an empty text.
        if (equals == std::string_view::npos)
            Set(key, Base::Value());
        else
        {
            // Only the second piece counts: "a=b=c" stores b.
            const std::string_view rest = pair.substr(equals + 1);
            Set(key, UnescapeQueryFragment(rest.substr(0, rest.find('='))));
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    SetOriginalQuery(std::string(text));
}

std::shared_ptr<SmartDictionary> SmartDictionary::ConstructFromQuery(std::string_view query)
{
    auto dictionary = std::make_shared<SmartDictionary>();
    const std::size_t question = query.find('?');
    if (question == std::string_view::npos)
    {
        dictionary->AddPairs(query);
    }
    else
    {
        const std::string_view rest = query.substr(question + 1);
        dictionary->AddPairs(rest.substr(0, rest.find('?')));
        // Set after the pairs, so the name before '?' replaces a pair called queryName.
        dictionary->SetQueryName(std::string(query.substr(0, question)));
    }
    // AddPairs recorded only the text it was given; for "move?speed=5" that is "speed=5", so the
    // whole query is stored over it.
    dictionary->SetOriginalQuery(std::string(query));
    return dictionary;
}

namespace
{

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement is not itself searched again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string SmartDictionary::EscapeQueryFragment(std::string_view text)
{
    std::string escaped = ReplaceAll(std::string(text), "?", ESCAPED_QUESTION_MARK);
    escaped = ReplaceAll(std::move(escaped), "=", ESCAPED_EQUALS);
    return ReplaceAll(std::move(escaped), "&", ESCAPED_AMPERSAND);
}

std::string SmartDictionary::UnescapeQueryFragment(std::string_view text)
{
    std::string plain = ReplaceAll(std::string(text), ESCAPED_QUESTION_MARK, "?");
    plain = ReplaceAll(std::move(plain), ESCAPED_EQUALS, "=");
    return ReplaceAll(std::move(plain), ESCAPED_AMPERSAND, "&");
}

std::string SmartDictionary::ToString() const
{
    std::string text = "{";
    for (const auto& [key, value] : m_entries)
    {
        if (text.size() > 1)
            text += ", ";
        text += key.ToString() + ": " + value.ToString();
    }
    return text + "}";
}

} // namespace Vantor
