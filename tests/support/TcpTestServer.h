#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Testing
{

/// A TCP peer on a loopback port, driven step by step from the test's thread: accept, read, write, close. Each wait
/// gives up after 30 s and answers false, so that a fault fails the test rather than hanging it.
class TcpTestServer
{
public:
    /// On 127.0.0.1, or on ::1.
    explicit TcpTestServer(bool v6 = false);
    ~TcpTestServer();
    TcpTestServer(const TcpTestServer&) = delete;
    TcpTestServer& operator=(const TcpTestServer&) = delete;

    /// False when the machine has no loopback of that family.
    static bool Available(bool v6);

    std::uint16_t Port() const;
    bool Accept();
    /// Takes no connection from now on: the queue of connections waiting to be accepted is full, so the next
    /// client's connect hangs until it gives up.
    void FillBacklog();
    /// Exactly `count` bytes, or what came before the peer closed.
    std::string Read(std::size_t count);
    void Write(const std::string& bytes);
    void Close();
    /// Answers whether the peer closed its side: a read ends with no bytes.
    bool WaitForPeerClose();

private:
    struct Implementation;
    std::unique_ptr<Implementation> m_implementation;
};

} // namespace Testing
