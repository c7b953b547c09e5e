/*
 * Plays one side of a TCP conversation with an io_context that has no thread of its own:
 * accepting, reading and waiting for a close each start an asynchronous operation and run the
 * context until its handler sets a flag. Accept has to succeed before any read, write or close,
 * which use the socket it stores. Filling the backlog and writing are synchronous and outside the
 * time limit.
 */
#include "support/TcpTestServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <optional>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace Testing
{

namespace
{

constexpr auto patience = std::chrono::seconds(30);

// Port 0 lets the system choose a free port, which Port() reads back from the bound acceptor.
tcp::endpoint Loopback(bool v6)
{
    return v6 ? tcp::endpoint(asio::ip::address_v6::loopback(), 0) : tcp::endpoint(asio::ip::address_v4::loopback(), 0);
}

} // namespace

struct TcpTestServer::Implementation
{
    // Declared first, so that it is destroyed after the acceptor and sockets that use it.
    asio::io_context context;
    tcp::acceptor acceptor;
    std::optional<tcp::socket> socket;
    std::optional<tcp::socket> filler;

    explicit Implementation(bool v6) : acceptor(context, Loopback(v6)) {}

    /// Runs the context until `done` or the patience is over.
    bool RunUntil(const bool& done)
    {
        // A context that ran out of work in an earlier wait stays stopped, and would run no
        // handler, until it is restarted.
        context.restart();
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!done && std::chrono::steady_clock::now() < deadline)
            context.run_one_until(deadline);
        return done;
    }
};

TcpTestServer::TcpTestServer(bool v6) : m_implementation(std::make_unique<Implementation>(v6)) {}

TcpTestServer::~TcpTestServer() = default;

bool TcpTestServer::Available(bool v6)
{
    try
    {
        asio::io_context context;
        tcp::acceptor acceptor(context, Loopback(v6));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

std::uint16_t TcpTestServer::Port() const
{
    return m_implementation->acceptor.local_endpoint().port();
}

bool TcpTestServer::Accept()
{
    auto& io = *m_implementation;
    bool done = false;
    io.acceptor.async_accept([&](const boost::system::error_code& error, tcp::socket socket) {
        if (!error)
            io.socket.emplace(std::move(socket));
        done = true;
    });
    return io.RunUntil(done) && io.socket;
}

void TcpTestServer::FillBacklog()
{
    auto& io = *m_implementation;
    // Listening again changes the backlog; with none, the one connection below fills it.
    io.acceptor.listen(0);
    // Held in a member so that the connection stays open and keeps its place in the queue.
    io.filler.emplace(io.context);
    io.filler->connect(io.acceptor.local_endpoint());
}

std::string TcpTestServer::Read(std::size_t count)
{
    auto& io = *m_implementation;
    std::string bytes(count, '\0');
    std::size_t got = 0;
    bool done = false;
    // The error is dropped because the count tells enough: a peer that closes after 3 of 5 bytes
    // gives a string of 3.
    asio::async_read(*io.socket, asio::buffer(bytes), [&](const boost::system::error_code&, std::size_t read) {
        got = read;
        done = true;
    });
    io.RunUntil(done);
    bytes.resize(got);
    return bytes;
}

void TcpTestServer::Write(const std::string& bytes)
{
    asio::write(*m_implementation->socket, asio::buffer(bytes));
}

void TcpTestServer::Close()
{
    boost::system::error_code ignored;
    m_implementation->socket->close(ignored);
}

bool TcpTestServer::WaitForPeerClose()
{
    auto& io = *m_implementation;
    char byte;
    bool done = false;
    bool closed = false;
    io.socket->async_read_some(asio::buffer(&byte, 1), [&](const boost::system::error_code& error, std::size_t read) {
        // A byte that arrives is consumed and means not closed; an error without bytes, a reset
        // included, means closed.
        closed = error && read == 0;
        done = true;
    });
    io.RunUntil(done);
    return closed;
}

} // namespace Testing
