#pragma once

#include "base/DateTime.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace Vantor::Sntp
{

constexpr std::size_t PacketSize = 48;
/// Where the reply's transmit timestamp sits: whole seconds since 1900, then the fraction in units of 2^-32 s.
constexpr std::size_t TransmitSecondsIndex = 40;
constexpr std::size_t TransmitFractionIndex = 44;

/// A client request: all zero but the first byte, 0x1B (leap indicator 0, version 3, mode 3).
std::array<std::uint8_t, PacketSize> MakeRequest();

/// The server's transmit time, to the millisecond (the fraction is cut, not rounded). Raises `FormatError` for a
/// reply that is no usable answer: shorter than a packet, not in server mode, of stratum 0 (the server refuses), or
/// without a transmit time.
Base::DateTime ReadTransmitTime(std::span<const std::uint8_t> reply);

/// One exchange with a server: the first IPv4 address of `host`, a connected UDP socket, the request, and a reply
/// within `timeout`. Blocks; meant for a worker thread. Raises `Base::Error` for every failure (the name does not
/// resolve, the socket fails, no reply in time, a bad reply, `cancelled` was set), with the reason in its text.
Base::DateTime Query(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                     const std::atomic<bool>& cancelled);

} // namespace Vantor::Sntp
