#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Devkit
{

/// An SNTP server on a loopback UDP port, for the development server and the tests. It answers each request in server
/// mode, stratum 1, with the time its clock gives (the wall clock unless told otherwise), and can be told to answer
/// badly or not at all. It counts the requests it received and keeps their bytes. Safe to use from any thread.
class SntpServer
{
public:
    using SystemTime = std::chrono::system_clock::time_point;

    enum class Behaviour
    {
        Answer,
        /// Says nothing, so that the client's wait runs out.
        Silent,
        /// Answers with fewer than 48 bytes.
        Short,
        /// Answers in client mode.
        ClientMode,
        /// Answers with stratum 0, the refusal.
        Refuse,
        /// Answers with a zero transmit time.
        NoTransmitTime,
    };

    /// Listens on 127.0.0.1 at once (0 takes a free port); raises when the port is taken.
    explicit SntpServer(std::uint16_t port = 0);
    /// Stops and joins the thread.
    ~SntpServer();
    SntpServer(const SntpServer&) = delete;
    SntpServer& operator=(const SntpServer&) = delete;

    std::uint16_t Port() const;
    /// The time that every later answer carries, with a fraction to the 2^-32 s; none goes back to the wall clock.
    void SetTime(std::optional<SystemTime> time);
    /// The raw fraction word of later answers, in place of the one of the time.
    void SetFractionWord(std::optional<std::uint32_t> fraction);
    void SetBehaviour(Behaviour behaviour);

    std::size_t Requests() const;
    /// The bytes of every request received so far.
    std::vector<std::string> RequestBytes() const;

    struct Implementation;

private:
    std::shared_ptr<Implementation> m_implementation;
};

} // namespace Devkit
