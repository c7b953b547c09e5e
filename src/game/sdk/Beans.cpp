/*
 * Turns the SDK records into JSON text: each ToJson names its members in a list of pairs, and one
 * shared writer builds the object from that list.
 */
#include "game/sdk/Beans.h"

#include "base/Json.h"

#include <boost/json.hpp>

#include <initializer_list>
#include <utility>

namespace Game
{

namespace
{

using Member = std::pair<const char*, const std::optional<std::string>&>;

// An unset member is written as null.
std::string Write(std::initializer_list<Member> members)
{
    // A Boost.JSON object keeps the order of insertion, so the text follows the order of the list.
    boost::json::object json;
    // The pairs refer to the bean's own members, so a text is copied only here. A member set to
    // empty text is written as empty text, not as null.
    for (const auto& [name, value] : members)
        json[name] = value ? boost::json::value(*value) : boost::json::value(nullptr);
    return Base::WriteJson(json);
}

} // namespace

std::string AfEventBean::ToJson() const
{
    return Write({{"eventKey", eventKey}, {"valuse", valuse}});
}

std::string PlayBean::ToJson() const
{
    return Write({{"GameOrderSn", GameOrderSn},
                  {"RoleId", RoleId},
                  {"RoleName", RoleName},
                  {"ServerId", ServerId},
                  {"PayWith", PayWith},
                  {"RoleVipLv", RoleVipLv},
                  {"RoleLv", RoleLv},
                  {"ServerName", ServerName},
                  {"ItemCode", ItemCode},
                  {"RoleCreateTime", RoleCreateTime},
                  {"CPExtra", CPExtra}});
}

std::string GameEvenBean::ToJson() const
{
    return Write({{"ServerId", ServerId},
                  {"ServerName", ServerName},
                  {"RoleName", RoleName},
                  {"RoleId", RoleId},
                  {"RoleLv", RoleLv},
                  {"VipLv", VipLv},
                  {"Action", Action}});
}

} // namespace Game
