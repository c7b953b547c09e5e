// The one file of the time system that holds Asio.
#include "vantor/time/SntpClient.h"

#include "base/Errors.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <optional>

namespace Vantor::Sntp
{

namespace
{

namespace asio = boost::asio;
using udp = asio::ip::udp;
using Clock = std::chrono::steady_clock;

// The ticks of 1900-01-01 00:00, where the protocol's seconds begin.
constexpr std::int64_t EraTicks = 599'266'080'000'000'000;

// Reads network byte order, highest byte first: 00 00 01 02 gives 258. Each byte is widened to
// unsigned before its shift, because a byte of 0x80 or more shifted by 24 would not fit a signed
// 32-bit `int`. The caller makes sure that four bytes exist from `at` on.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// Runs the context until `finished`, in short slices so that a cancel is seen soon.
void RunUntil(asio::io_context& io, const bool& finished, Clock::time_point deadline,
              const std::atomic<bool>& cancelled, const std::string& what)
{
    // The handlers that set `finished` run inside `run_one_for` on this same thread, so a plain
    // `bool` is enough. `cancelled` is atomic because another thread sets it.
    while (!finished)
    {
        if (cancelled)
            throw Base::InvalidStateError("The time request was cancelled");
        // Looked at between slices only, so a timeout can be noticed up to about 50 ms late.
        if (Clock::now() >= deadline)
            throw Base::Error(what + " timed out");
        // A context that ran out of work is stopped, and `run_one_for` would then return at once
        // without running anything.
        io.restart();
        io.run_one_for(std::chrono::milliseconds(50));
    }
}

void Check(const boost::system::error_code& error, const std::string& what)
{
    if (error)
        throw Base::Error(what + " failed: " + error.message());
}

} // namespace

std::array<std::uint8_t, PacketSize> MakeRequest()
{
    std::array<std::uint8_t, PacketSize> request{};
    request[0] = 0x1B;
    return request;
}

Base::DateTime ReadTransmitTime(std::span<const std::uint8_t> reply)
{
    if (reply.size() < PacketSize)
        throw Base::FormatError("The time server's reply holds " + std::to_string(reply.size()) +
                                " bytes, fewer than " + std::to_string(PacketSize));
    // The low three bits are the mode: 0x1C (version 3, mode 4) passes, while an echo of the
    // request's own 0x1B (mode 3) does not.
    if ((reply[0] & 0x07) != 4)
        throw Base::FormatError("The time server's reply is not in server mode");
    if (reply[1] == 0)
        throw Base::FormatError("The time server refused the request (stratum 0)");
    // Held in 64 bits, since the product with 1000 below would wrap in 32.
    const std::uint64_t seconds = BigEndian32(reply, TransmitSecondsIndex);
    const std::uint64_t fraction = BigEndian32(reply, TransmitFractionIndex);
    if (seconds == 0 && fraction == 0)
        throw Base::FormatError("The time server's reply carries no transmit time");
    // The fraction counts in 2^-32 s, so multiplying first and shifting afterwards keeps the
    // milliseconds: 0x80000000 * 1000 >> 32 is 500, and with 1 whole second the sum is 1500.
    const std::uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
    return {EraTicks + static_cast<std::int64_t>(milliseconds) * Base::TimeSpan::TicksPerMillisecond,
            Base::DateTimeKind::Utc};
}

// The lookup and the wait for the reply each get the full `timeout`, so one call can last about
// twice as long.
Base::DateTime Query(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                     const std::atomic<bool>& cancelled)
{
    // Declared first, so that the socket and the resolver go before it and cancel what they still wait for.
    asio::io_context io;
    udp::resolver resolver(io);
    udp::socket socket(io);

    // The handler writes to these locals by reference. It runs only within `RunUntil`; when that
    // throws, the pending handler is destroyed without being run.
    bool resolved = false;
    std::optional<udp::endpoint> server;
    boost::system::error_code failure;
    resolver.async_resolve(udp::v4(), host, std::to_string(port),
                           [&](const boost::system::error_code& error, const udp::resolver::results_type& results) {
                               resolved = true;
                               failure = error;
                               if (!error && !results.empty())
                                   server = results.begin()->endpoint();
                           });
    RunUntil(io, resolved, Clock::now() + timeout, cancelled, "Looking up " + host);
    // Checked before `server`, so that a failed lookup reports its own reason and not a missing
    // address.
    Check(failure, "Looking up " + host);
    if (!server)
        throw Base::Error("The time server " + host + " has no IPv4 address");

    socket.open(udp::v4(), failure);
    Check(failure, "Opening a socket");
    // Connecting a UDP socket sends nothing; it fixes the peer, so that datagrams from other
    // addresses or ports are not received.
    socket.connect(*server, failure);
    Check(failure, "Connecting to the time server " + host);
    const auto request = MakeRequest();
    socket.send(asio::buffer(request), 0, failure);
    Check(failure, "Sending to the time server " + host);

    std::array<std::uint8_t, PacketSize> reply{};
    std::size_t received = 0;
    bool answered = false;
    // Started after the send without losing a quick reply, which the system holds in the socket's
    // buffer until it is read.
    socket.async_receive(asio::buffer(reply), [&](const boost::system::error_code& error, std::size_t size) {
        answered = true;
        failure = error;
        received = size;
    });
    RunUntil(io, answered, Clock::now() + timeout, cancelled, "Waiting for the time server " + host);
    Check(failure, "Receiving from the time server " + host);
    // Passes just the bytes that came in. With the whole array, the zeros behind a short reply
    // would get it past the size check.
    return ReadTransmitTime(std::span(reply).first(received));
}

} // namespace Vantor::Sntp
