#pragma once

#include "base/Errors.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Runtime
{

/// A transfer failed: the connection, the protocol, an error status, a time-out, a limit or a stop.
struct WebError : Base::Error
{
    using Base::Error::Error;
};

/// The settings that every connection of the process shares: HTTP requests and transfers, and the game server's
/// WebSocket. Certificates are always checked; only the authorities to trust can be changed. Every setting may be
/// changed from any thread, and holds for the requests and connections started afterwards.
///
/// The time-outs count in the wall clock's time, not in the frames' clocks: a stepped run's clocks may race ahead of
/// a server that is only slow.
class WebSettings
{
public:
    /// A file of PEM certificates to trust in place of the system's; empty for the system's.
    static void SetCertificateFile(std::string path);
    static std::string CertificateFile();

    /// How long a request may take to reach its server: the name look-up, the connection and TLS. 30 s by default.
    static void SetConnectTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds ConnectTimeout();

    /// How long a request may go on without a byte moving either way, from its start or its last byte; it then
    /// fails with a time-out. 60 s by default: long enough for a mobile network that drops out for a while.
    static void SetStallTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds StallTimeout();

    /// The most bytes of a body that a request reads into memory, when it has no limit of its own: a longer body
    /// fails the request. 64 MiB by default.
    static void SetMaximumBodySize(std::uint64_t bytes);
    static std::uint64_t MaximumBodySize();

    /// The most bytes that a WebSocket connection holds waiting to be sent, the scripts' messages and the frames of
    /// its own together; one more fails the connection. 16 MiB by default.
    static void SetWebSocketSendLimit(std::size_t bytes);
    static std::size_t WebSocketSendLimit();
};

} // namespace Runtime
