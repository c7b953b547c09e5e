/*
 * Passes each analytics call on to `RecordCall` under one SDK name, with the method's own name and
 * its arguments in the order of the parameters. Absent optional values become null in the record,
 * so a missing currency stays distinct from an empty one. No state is kept here, so a call made
 * before `InitializeByteBrew` is recorded like one made after it.
 */
#include "services/ByteBrew.h"

#include "services/OutsideCalls.h"

#include <boost/json/value.hpp>

namespace Services
{

namespace
{

constexpr std::string_view SDK = "bytebrew";

Base::Value Text(const std::optional<std::string>& text)
{
    return text ? Base::Value(*text) : Base::Value();
}

} // namespace

void ByteBrew::InitializeByteBrew()
{
    RecordCall(SDK, "InitializeByteBrew", {});
}

void ByteBrew::SetCustomUserDataAttribute(const std::string& key, const std::optional<std::string>& value)
{
    RecordCall(SDK, "SetCustomUserDataAttribute", {key, Text(value)});
}

void ByteBrew::NewCustomEvent(const std::string& eventName, const Parameters& parameters)
{
    boost::json::object body;
    // Assigning by key lets a repeated key keep its first place and its last value: a=1, b=2, a=3
    // is recorded as a=3, b=2.
    for (const auto& [key, value] : parameters)
        body[key] = value ? boost::json::value(*value) : boost::json::value(nullptr);
    // Wrapped as a JSON value, the object is written as a nested tree and not as a text.
    RecordCall(SDK, "NewCustomEvent", {eventName, boost::json::value(std::move(body))});
}

void ByteBrew::TrackiOSInAppPurchaseEvent(const std::string& store, const std::optional<std::string>& currency,
                                          float amount, const std::string& itemID, const std::string& category,
                                          const std::optional<std::string>& receipt)
{
    // An absent currency or receipt still takes its place, so the receipt is the sixth argument in
    // any case.
    RecordCall(SDK, "TrackiOSInAppPurchaseEvent", {store, Text(currency), amount, itemID, category, Text(receipt)});
}

void ByteBrew::TrackGoogleInAppPurchaseEvent(const std::string& store, const std::optional<std::string>& currency,
                                             float amount, const std::string& itemID, const std::string& category,
                                             const std::optional<std::string>& receipt,
                                             const std::optional<std::string>& signature)
{
    // The first six places match the iOS purchase; the signature is the seventh.
    RecordCall(SDK, "TrackGoogleInAppPurchaseEvent",
               {store, Text(currency), amount, itemID, category, Text(receipt), Text(signature)});
}

void ByteBrew::TrackInAppPurchaseEvent(const std::string& store, const std::optional<std::string>& currency,
                                       float amount, const std::string& itemID, const std::string& category)
{
    RecordCall(SDK, "TrackInAppPurchaseEvent", {store, Text(currency), amount, itemID, category});
}

} // namespace Services
