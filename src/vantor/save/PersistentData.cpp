/*
 * Turns the save dictionary into one JSON object and back, and supplies the helpers behind the
 * typed reads. ToJson writes dates as text and FromJson leaves them so; they become dates again
 * only when LoadDateTime or LoadObject asks for one. The conversion helpers report failure as an
 * empty optional, which LoadObject turns into a log line and the caller's fallback.
 */
#include "vantor/save/PersistentData.h"

#include "base/TextFormat.h"
#include "runtime/random/Random.h"
#include "vantor/time/DateTimeTools.h"

#include <cstdlib>

namespace Vantor
{

// Gives each new save a lineage of its own, which the resolver later compares between copies.
PersistentData::PersistentData()
{
    SetSaveGUID(Runtime::Random::NewGuid());
}

// A copy read from a file without "saveGUID" stays without one, where the public constructor would
// invent a lineage. Plain `new` is used because std::make_shared cannot reach the private
// constructor.
std::shared_ptr<PersistentData> PersistentData::CreateEmpty()
{
    return std::shared_ptr<PersistentData>(new PersistentData(EmptyTag{}));
}

Base::TimeSpan PersistentData::LoadTimeSpan(const HashedString& key) const
{
    const auto found = Entries().find(key);
    // A span saved in this run is still held as a span and returns directly; one read back from a
    // file is text and takes the parsing path below.
    if (found != Entries().end() && found->second.Is<Base::TimeSpan>())
        return found->second.Get<Base::TimeSpan>();
    const auto text = LoadObject<std::optional<std::string>>(key, std::nullopt);
    return text ? SpanFromText(*text).value_or(Base::TimeSpan()) : Base::TimeSpan();
}

Base::DateTime PersistentData::LoadDateTime(const HashedString& key) const
{
    const auto found = Entries().find(key);
    if (found != Entries().end() && found->second.Is<Base::DateTime>())
        return found->second.Get<Base::DateTime>();
    const auto text = LoadObject<std::optional<std::string>>(key, std::nullopt);
    if (!text)
        return {};
    // Dates with a zone become local here, whereas LoadObject goes through DateFromText and keeps
    // a "Z" date as UTC. The two reads can thus return different kinds for the same entry.
    return DateTimeTools::ParseDate(*text, Base::DateZones::ToLocal).value_or(Base::DateTime());
}

namespace
{

// The round-trip form that `JsonConvert::FormatDate` writes ("2024-05-06T07:08:09.1234567Z", the fraction without
// trailing zeros, a local date with its zone's offset at that moment), built directly: a save holds many dates, and the
// general pattern walker would take a good part of the save's time.
std::string RoundTripDate(Base::DateTime date)
{
    const auto parts = date.Parts();
    // The longest form takes 33 characters: 19 for date and time, 8 for the point and fraction, 6
    // for the offset.
    char text[40];
    auto* out = text;
    // Fills a fixed width from the right, so 7 with a count of 2 gives "07", then moves `out` past
    // it. A value too wide for its count would lose its leading digits.
    const auto digits = [&out](std::int64_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
        {
            out[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        out += count;
    };
    digits(parts.year, 4);
    *out++ = '-';
    digits(parts.month, 2);
    *out++ = '-';
    digits(parts.day, 2);
    *out++ = 'T';
    digits(parts.hour, 2);
    *out++ = ':';
    digits(parts.minute, 2);
    *out++ = ':';
    digits(parts.second, 2);
    if (parts.fraction != 0)
    {
        *out++ = '.';
        digits(parts.fraction, 7);
        // The nonzero check above guarantees a digit that stops this loop before the point:
        // 1200000 is written as "1200000" and trimmed to "12".
        while (out[-1] == '0')
            --out;
    }
    if (date.kind == Base::DateTimeKind::Utc)
        *out++ = 'Z';
    else if (date.kind == Base::DateTimeKind::Local)
    {
        // The sign is written apart from the size: an offset of minus 210 minutes gives '-', then
        // 210 / 60 = 3 and 210 % 60 = 30, so "-03:30". A date that is neither UTC nor local gets
        // no suffix.
        const auto offset = DateTimeTools::LocalOffsetOf(date).ticks;
        const auto minutes = std::abs(offset) / Base::TimeSpan::TicksPerMinute;
        *out++ = offset < 0 ? '-' : '+';
        digits(minutes / 60, 2);
        *out++ = ':';
        digits(minutes % 60, 2);
    }
    return std::string(text, out);
}

} // namespace

boost::json::value PersistentData::ToJson(boost::json::storage_ptr storage) const
{
    // Sized for all entries up front, so the object need not regrow while it is filled.
    boost::json::object object(Count(), storage);
    for (const auto& [key, value] : *this)
    {
        // The common kinds go straight into the tree's storage; the rest take the framework's general form.
        switch (value.Kind())
        {
        case Base::ValueKind::Text:
            object.emplace(key.ToString(), boost::json::string_view(value.Get<std::string>()));
            break;
        case Base::ValueKind::Date:
            object.emplace(key.ToString(), RoundTripDate(value.Get<Base::DateTime>()));
            break;
        case Base::ValueKind::Json:
            object.emplace(key.ToString(), value.Get<boost::json::value>());
            break;
        default:
            object.emplace(key.ToString(), JsonConvert::ValueToJson(value, false));
            break;
        }
    }
    return object;
}

std::shared_ptr<PersistentData> PersistentData::FromJson(const boost::json::value& tree)
{
    const auto* object = tree.if_object();
    if (!object)
        throw JsonSerializationException("A save is one JSON object");
    auto data = CreateEmpty();
    for (const auto& [name, member] : *object)
    {
        Base::Value value;
        switch (member.kind())
        {
        // The key is still set, with a none value: Contains sees it, while LoadObject treats it as
        // missing and gives the fallback.
        case boost::json::kind::null:
            break;
        case boost::json::kind::bool_:
            value = member.get_bool();
            break;
        case boost::json::kind::int64:
            value = member.get_int64();
            break;
        case boost::json::kind::uint64:
            value = member.get_uint64();
            break;
        case boost::json::kind::double_:
            value = member.get_double();
            break;
        case boost::json::kind::string:
            // A text stays a text: one that only looks like a date must read back as it was written.
            value = std::string(member.get_string());
            break;
        // Arrays and objects stay JSON trees, since their class is known only when LoadObject<T>
        // reads them.
        default:
            value = member;
            break;
        }
        data->Set(HashedString(std::string_view(name)), std::move(value));
    }
    return data;
}

void PersistentData::LogFailedConversion(const HashedString& key, const Base::Value& value, std::string_view target)
{
    // At most 64 bytes of the value are logged, so a large entry cannot flood the log.
    Runtime::Log::Error("Invalid cast: the save entry \"" + key.ToString() + "\" (" +
                        std::string(Base::KindName(value.Kind())) + " " + value.ToString().substr(0, 64) +
                        ") does not convert to " + std::string(target));
}

std::optional<Base::DateTime> PersistentData::DateFromText(std::string_view text)
{
    // The round-trip form keeps a UTC date as UTC; an offset becomes the device's local time of that moment.
    return DateTimeTools::ParseDate(text, Base::DateZones::KeepUtc);
}

std::optional<Base::TimeSpan> PersistentData::SpanFromText(std::string_view text)
{
    return Base::TryParseSpan(text);
}

std::optional<std::string> PersistentData::TextOf(const Base::Value& value)
{
    using Base::ValueKind;
    // Keys are tried before the switch, so a value holding a HashedString yields its text.
    if (auto key = HashedString::FromValue(value))
        return key->ToString();
    switch (value.Kind())
    {
    case ValueKind::Text:
        return value.Get<std::string>();
    case ValueKind::Date:
        return Base::ToText(value.Get<Base::DateTime>());
    case ValueKind::Span:
        return Base::ToText(value.Get<Base::TimeSpan>());
    case ValueKind::Bool:
    case ValueKind::Enum:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::UInt64:
    case ValueKind::Float:
    case ValueKind::Double:
        return value.ToString();
    // None, trees and other kinds have no plain text form; the empty result makes LoadObject log a
    // failed conversion.
    default:
        return std::nullopt;
    }
}

} // namespace Vantor
