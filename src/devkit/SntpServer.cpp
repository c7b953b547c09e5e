/*
 * Answers time requests over UDP from one background thread. A chain of receives does the work:
 * each datagram is recorded, answered according to the current settings, and followed by the next
 * receive. The setters and getters may run on other threads and share the settings and the request
 * list with the chain under one mutex. The socket, buffer and sender address belong to the chain
 * alone once the thread runs.
 */
#include "devkit/SntpServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <array>
#include <mutex>
#include <thread>

namespace Devkit
{

namespace asio = boost::asio;
using udp = asio::ip::udp;

namespace
{

// Seconds from 1900-01-01, where the protocol counts from, to 1970-01-01.
constexpr std::uint64_t EraToUnixSeconds = 2'208'988'800;

// Most significant byte first: 0x01020304 is stored as 01 02 03 04. The packet must already reach
// to `at` + 3.
void PutBigEndian32(std::string& packet, std::size_t at, std::uint32_t value)
{
    packet[at] = static_cast<char>(value >> 24);
    packet[at + 1] = static_cast<char>(value >> 16);
    packet[at + 2] = static_cast<char>(value >> 8);
    packet[at + 3] = static_cast<char>(value);
}

} // namespace

struct SntpServer::Implementation
{
    asio::io_context context;
    udp::socket socket{context};
    std::uint16_t port = 0;
    std::thread thread;

    // One buffer and one sender are enough, because a new receive starts only after the previous
    // datagram has been answered.
    std::array<char, 512> buffer{};
    udp::endpoint sender;

    mutable std::mutex lock;
    std::optional<SystemTime> time;
    std::optional<std::uint32_t> fraction;
    Behaviour behaviour = Behaviour::Answer;
    std::vector<std::string> requests;

    void Receive()
    {
        socket.async_receive_from(asio::buffer(buffer), sender,
                                  [this](const boost::system::error_code& error, std::size_t size) {
                                      // A cancelled receive ends the chain; after another error
                                      // there is no answer, but the server goes on listening.
                                      if (error == asio::error::operation_aborted)
                                          return;
                                      if (!error)
                                          Answer(std::string(buffer.data(), size));
                                      Receive();
                                  });
    }

    void Answer(std::string request)
    {
        std::string reply(48, '\0');
        Behaviour now;
        {
            const std::lock_guard guard(lock);
            // Recorded before the behaviour is looked at, so requests that get no answer count as
            // well.
            requests.push_back(std::move(request));
            now = behaviour;
            const auto moment = time.value_or(std::chrono::system_clock::now());
            const auto sinceUnix = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch());
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceUnix);
            const auto nanoseconds = static_cast<std::uint64_t>((sinceUnix - seconds).count());
            // Scales nanoseconds to units of 2^-32 s: half a second, 500,000,000, gives
            // 0x80000000. The value stays below 10^9, so the shift fits into 64 bits.
            const auto word = fraction.value_or(static_cast<std::uint32_t>((nanoseconds << 32) / 1'000'000'000));
            if (now != Behaviour::NoTransmitTime)
            {
                // The cast keeps the low 32 bits, so the count starts again at 0 when the era ends
                // in 2036.
                PutBigEndian32(reply, 40, static_cast<std::uint32_t>(seconds.count() + EraToUnixSeconds));
                PutBigEndian32(reply, 44, word);
            }
        }
        if (now == Behaviour::Silent)
            return;
        reply[0] = now == Behaviour::ClientMode ? 0x1B : 0x1C; // version 3, mode 3 or 4
        reply[1] = now == Behaviour::Refuse ? 0 : 1;
        // Cuts off exactly the transmit time, which lies in bytes 40 to 47.
        if (now == Behaviour::Short)
            reply.resize(40);
        boost::system::error_code ignored;
        // Sent outside the lock, so that the setters need not wait for the network; a failed send
        // is just a lost datagram.
        socket.send_to(asio::buffer(reply), sender, 0, ignored);
    }
};

SntpServer::SntpServer(std::uint16_t port) : m_implementation(std::make_shared<Implementation>())
{
    auto& implementation = *m_implementation;
    const udp::endpoint local(asio::ip::address_v4::loopback(), port);
    implementation.socket.open(udp::v4());
    // Throws when the port is taken; the thread has not started yet, so there is none to join.
    implementation.socket.bind(local);
    // Read back from the socket, since port 0 lets the system choose.
    implementation.port = implementation.socket.local_endpoint().port();
    // The first receive must be pending before the thread starts: `run` returns at once when it
    // has no work.
    implementation.Receive();
    implementation.thread = std::thread([&implementation] { implementation.context.run(); });
}

SntpServer::~SntpServer()
{
    // Makes `run` return although a receive is still pending. The join must come before the
    // implementation is released, since the thread holds a bare reference to it.
    m_implementation->context.stop();
    if (m_implementation->thread.joinable())
        m_implementation->thread.join();
}

std::uint16_t SntpServer::Port() const
{
    return m_implementation->port;
}

void SntpServer::SetTime(std::optional<SystemTime> time)
{
    const std::lock_guard guard(m_implementation->lock);
    m_implementation->time = time;
}

void SntpServer::SetFractionWord(std::optional<std::uint32_t> fraction)
{
    const std::lock_guard guard(m_implementation->lock);
    m_implementation->fraction = fraction;
}

void SntpServer::SetBehaviour(Behaviour behaviour)
{
    const std::lock_guard guard(m_implementation->lock);
    m_implementation->behaviour = behaviour;
}

std::size_t SntpServer::Requests() const
{
    const std::lock_guard guard(m_implementation->lock);
    return m_implementation->requests.size();
}

std::vector<std::string> SntpServer::RequestBytes() const
{
    const std::lock_guard guard(m_implementation->lock);
    return m_implementation->requests;
}

} // namespace Devkit
