#include "vantor/save/PersistentData.h"

#include "base/TextFormat.h"
#include "runtime/random/Random.h"

namespace Vantor
{

PersistentData::PersistentData()
{
    SetSaveGUID(Runtime::Random::NewGuid());
}

std::shared_ptr<PersistentData> PersistentData::CreateEmpty()
{
    return std::shared_ptr<PersistentData>(new PersistentData(EmptyTag{}));
}

Base::TimeSpan PersistentData::LoadTimeSpan(const HashedString& key) const
{
    const auto found = Entries().find(key);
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
    // The device keeps its clock in UTC, so local time is UTC with the local kind.
    return Base::TryParseDate(*text, {}, Base::DateZones::ToLocal).value_or(Base::DateTime());
}

boost::json::value PersistentData::ToJson() const
{
    boost::json::object object;
    object.reserve(Count());
    for (const auto& [key, value] : *this)
        object[key.ToString()] = JsonConvert::ValueToJson(value, false);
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
    Runtime::Log::Error("Invalid cast: the save entry \"" + key.ToString() + "\" (" +
                        std::string(Base::KindName(value.Kind())) + " " + value.ToString().substr(0, 64) +
                        ") does not convert to " + std::string(target));
}

std::optional<Base::DateTime> PersistentData::DateFromText(std::string_view text)
{
    // The round-trip form keeps a UTC date as UTC; an offset becomes the device's local time.
    return Base::TryParseDate(text, {}, Base::DateZones::KeepUtc);
}

std::optional<Base::TimeSpan> PersistentData::SpanFromText(std::string_view text)
{
    return Base::TryParseSpan(text);
}

std::optional<std::string> PersistentData::TextOf(const Base::Value& value)
{
    using Base::ValueKind;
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
    default:
        return std::nullopt;
    }
}

} // namespace Vantor
