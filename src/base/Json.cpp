/*
 * Turns JSON text into a Boost.JSON tree and back, with RapidJSON doing the scanning and the
 * escaping. `ParseJson` lets the reader drive a `TreeBuilder`, whose event handlers keep
 * unfinished containers on explicit stacks; a handler that returns false ends the read, and the
 * builder then holds the reason and the offset for the `JsonError`. `WriteJson` walks a finished
 * tree recursively through `Write`, which shares one body between the compact and the indented
 * writer.
 */
#include "base/Json.h"

#include "base/TextFormat.h"

#include <boost/json.hpp>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <vector>

namespace Base
{

namespace
{

// Builds the tree from the reader's events. Numbers arrive as their text, because the reader's own conversion of
// doubles is not always exact.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder>
{
public:
    // The builder refers to the very stream the reader consumes, so `Tell` gives the reader's
    // current position; the stream must outlive the builder.
    TreeBuilder(const rapidjson::MemoryStream& stream, int maxDepth) : m_stream(stream), m_maxDepth(maxDepth) {}

    bool Null() { return Add(nullptr); }
    bool Bool(bool value) { return Add(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        auto number = ReadNumber({text, length});
        if (number.is_double() && std::isinf(number.get_double()))
        {
            // The reader refuses some of these itself; refusing all keeps the rule simple.
            m_failure = "Number too big to be stored in double.";
            // By now the reader has passed the number, so its length is taken off to point at its
            // first character.
            m_failureOffset = m_stream.Tell() - length;
            return false;
        }
        return Add(std::move(number));
    }
    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        return Add(boost::json::string_view(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        // The null only holds the place: the value's own event follows, and `Add` stores it in
        // this last entry.
        m_members.emplace_back(std::string(text, length), nullptr);
        return true;
    }
    bool StartObject() { return Open(true); }
    bool StartArray() { return Open(false); }
    bool EndObject(rapidjson::SizeType count)
    {
        // Built whole at the end, at its final size, so that no table grows member by member.
        boost::json::object object;
        object.reserve(count);
        // The members of this object are the last `count` entries; those below belong to
        // containers still open. In {"a":{"b":1}} the inner end finds a and b on the stack and
        // takes only b.
        const auto first = m_members.end() - static_cast<std::ptrdiff_t>(count);
        // Assigning by name makes a repeated key overwrite in place: {"a":1,"b":2,"a":3} gives a =
        // 3, then b = 2.
        for (auto member = first; member != m_members.end(); ++member)
            object[member->first] = std::move(member->second);
        // Both stacks must be cut back before `Add`, which looks at their ends to find the parent
        // and its waiting key.
        m_members.erase(first, m_members.end());
        m_open.pop_back();
        return Add(std::move(object));
    }
    bool EndArray(rapidjson::SizeType count)
    {
        const auto first = m_elements.end() - static_cast<std::ptrdiff_t>(count);
        boost::json::array array(std::make_move_iterator(first), std::make_move_iterator(m_elements.end()));
        m_elements.erase(first, m_elements.end());
        m_open.pop_back();
        return Add(std::move(array));
    }

    const std::string& Failure() const { return m_failure; }
    std::size_t FailureOffset() const { return m_failureOffset; }
    // Moves the tree out, so it is good for one call, after a successful parse.
    boost::json::value Result() { return std::move(m_result); }

private:
    static boost::json::value ReadNumber(std::string_view text)
    {
        // Whole numbers try the integer types first and fall through to double when they do not
        // fit: 9223372036854775807 is an int64, 9223372036854775808 a uint64 and
        // -9223372036854775809 a double.
        if (text.find_first_of(".eE") == std::string_view::npos)
        {
            if (text.front() == '-')
            {
                std::int64_t whole = 0;
                if (std::from_chars(text.begin(), text.end(), whole).ec == std::errc())
                    return whole;
            }
            else
            {
                std::uint64_t whole = 0;
                if (std::from_chars(text.begin(), text.end(), whole).ec == std::errc())
                {
                    if (whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                        return static_cast<std::int64_t>(whole);
                    return whole;
                }
            }
        }
        // The reader has checked the grammar, so only the range can fail, and then to an infinity or a zero.
        return ParseDouble(text);
    }

    // Puts a finished value where it belongs: the result at the top level, the waiting key of an
    // open object, or the end of the element stack. It returns true in every case, so that a
    // handler can pass it on to the reader as "go on".
    bool Add(boost::json::value value)
    {
        if (m_open.empty())
        {
            m_result = std::move(value);
            return true;
        }
        if (m_open.back())
            m_members.back().second = std::move(value);
        else
            m_elements.push_back(std::move(value));
        return true;
    }

    bool Open(bool object)
    {
        // Counts the containers already open, so with a limit of 2 `[[1]]` is read and `[[[1]]]`
        // is refused at its third bracket.
        if (static_cast<int>(m_open.size()) >= m_maxDepth)
        {
            m_failure = "Nested deeper than " + std::to_string(m_maxDepth) + " levels.";
            m_failureOffset = m_stream.Tell(); // the iterative reader has not yet taken the bracket
            return false;
        }
        m_open.push_back(object);
        return true;
    }

    const rapidjson::MemoryStream& m_stream;
    int m_maxDepth;
    std::string m_failure;
    std::size_t m_failureOffset = 0;
    std::vector<bool> m_open; // true for an object
    // The members and elements of the open containers, the innermost last; a member gets its value after its key.
    std::vector<std::pair<std::string, boost::json::value>> m_members;
    std::vector<boost::json::value> m_elements;
    boost::json::value m_result;
};

template <class Writer>
void Write(Writer& writer, const boost::json::value& value, const JsonStyle& style)
{
    switch (value.kind())
    {
    case boost::json::kind::null:
        writer.Null();
        break;
    case boost::json::kind::bool_:
        writer.Bool(value.get_bool());
        break;
    case boost::json::kind::int64:
        writer.Int64(value.get_int64());
        break;
    case boost::json::kind::uint64:
        writer.Uint64(value.get_uint64());
        break;
    case boost::json::kind::double_:
    {
        const double number = value.get_double();
        std::string text = ToText(number);
        if (!std::isfinite(number))
        {
            if (!style.nonFiniteAsStrings)
                throw FormatError("JSON has no form for " + text);
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
            break;
        }
        // `ToText` gives "1" for 1.0, which would read back as an integer; "1E+300" already shows
        // that it is a double.
        if (text.find_first_of(".E") == std::string::npos)
            text += ".0";
        // `RawValue` copies the text as it is, so the non-finite values must have been dealt with
        // above.
        writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
        break;
    }
    case boost::json::kind::string:
    {
        const auto& text = value.get_string();
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        break;
    }
    case boost::json::kind::array:
        writer.StartArray();
        for (const auto& element : value.get_array())
            Write(writer, element, style);
        writer.EndArray();
        break;
    case boost::json::kind::object:
        writer.StartObject();
        for (const auto& member : value.get_object())
        {
            writer.Key(member.key().data(), static_cast<rapidjson::SizeType>(member.key().size()));
            Write(writer, member.value(), style);
        }
        writer.EndObject();
        break;
    }
}

} // namespace

boost::json::value ParseJson(std::string_view text, const JsonReadOptions& options)
{
    // The iterative flag keeps nesting off the call stack, and taking numbers as strings sends
    // every number to `RawNumber`.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    TreeBuilder builder(stream, options.maxDepth);
    const auto result = options.stopAfterValue
                            ? reader.Parse<flags | rapidjson::kParseStopWhenDoneFlag>(stream, builder)
                            : reader.Parse<flags>(stream, builder);
    if (result.IsError())
    {
        // A handler's refusal arrives as the termination code; any other code is the reader's own,
        // with its own text and offset.
        const bool ours = result.Code() == rapidjson::kParseErrorTermination;
        const std::size_t offset = ours ? builder.FailureOffset() : result.Offset();
        const std::string reason = ours ? builder.Failure() : rapidjson::GetParseError_En(result.Code());
        throw JsonError("Invalid JSON at offset " + std::to_string(offset) + ": " + reason, offset);
    }
    // The stream reads a NUL as its end, so a NUL after the value would hide what follows it.
    if (!options.stopAfterValue && stream.Tell() < text.size())
        throw JsonError("Invalid JSON at offset " + std::to_string(stream.Tell()) + ": " +
                            rapidjson::GetParseError_En(rapidjson::kParseErrorDocumentRootNotSingular),
                        stream.Tell());
    return builder.Result();
}

std::string WriteJson(const boost::json::value& value, const JsonStyle& style)
{
    rapidjson::StringBuffer buffer;
    // The writers' methods are not virtual, so each branch needs its own instantiation of `Write`.
    if (style.indent > 0)
    {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', static_cast<unsigned>(style.indent));
        Write(writer, value, style);
    }
    else
    {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        Write(writer, value, style);
    }
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace Base
