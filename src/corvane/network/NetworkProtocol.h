#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

namespace CorvaneEngine
{

/// The socket events; each value written as decimal text is the event id that Lua receives.
enum class NETWORK_PROTOCOL : std::int32_t
{
    UNKNOWN = 0,
    /// A transport's connection is open; data "".
    CONNECTED = 1,
    /// A transport was disconnected, by the client or after an error; data "".
    DISCONNECTED = 2,
    /// A connect attempt, a read or a write failed; data "".
    EXCEPTION = 3,
    /// A complete message arrived: its text (WebSocket) or a read-mode `ByteBuffer` over it (TCP).
    DISPATCHER = 4,
};
BOOST_DESCRIBE_ENUM(NETWORK_PROTOCOL, UNKNOWN, CONNECTED, DISCONNECTED, EXCEPTION, DISPATCHER)

inline std::string EventId(NETWORK_PROTOCOL protocol)
{
    return std::to_string(static_cast<std::int32_t>(protocol));
}

} // namespace CorvaneEngine
