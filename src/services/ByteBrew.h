#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Services
{

/// Stand-in of the ByteBrew SDK: each call is recorded as a call of the SDK "bytebrew"; it sends nothing anywhere.
/// A custom event's parameters are recorded as one JSON object, in their order.
class ByteBrew
{
public:
    using Parameters = std::vector<std::pair<std::string, std::optional<std::string>>>;

    static void InitializeByteBrew();
    static void SetCustomUserDataAttribute(const std::string& key, const std::optional<std::string>& value);
    static void NewCustomEvent(const std::string& eventName, const Parameters& parameters);
    static void TrackiOSInAppPurchaseEvent(const std::string& store, const std::optional<std::string>& currency,
                                           float amount, const std::string& itemID, const std::string& category,
                                           const std::optional<std::string>& receipt);
    static void TrackGoogleInAppPurchaseEvent(const std::string& store, const std::optional<std::string>& currency,
                                              float amount, const std::string& itemID, const std::string& category,
                                              const std::optional<std::string>& receipt,
                                              const std::optional<std::string>& signature);
    static void TrackInAppPurchaseEvent(const std::string& store, const std::optional<std::string>& currency,
                                        float amount, const std::string& itemID, const std::string& category);
};

} // namespace Services
