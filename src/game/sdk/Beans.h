#pragma once

// The records sent to the publisher's SDK: one compact JSON object each, a text member per field in this order.

#include <optional>
#include <string>

namespace Game
{

struct AfEventBean
{
    std::optional<std::string> eventKey;
    /// The event's properties as JSON text. The SDK reads the member by this spelling.
    std::optional<std::string> valuse;

    std::string ToJson() const;
};

struct PlayBean
{
    std::optional<std::string> GameOrderSn, RoleId, RoleName, ServerId, PayWith, RoleVipLv, RoleLv, ServerName,
        ItemCode, RoleCreateTime, CPExtra;

    std::string ToJson() const;
};

struct GameEvenBean
{
    std::optional<std::string> ServerId, ServerName, RoleName, RoleId, RoleLv, VipLv, Action;

    std::string ToJson() const;
};

} // namespace Game
