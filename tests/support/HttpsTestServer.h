#pragma once

#include "support/HttpTestServer.h"
#include "support/Paths.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Testing
{

/// A TLS front for an `HttpTestServer`: it takes https connections on a loopback port of its own and passes what
/// they carry to the plain server, so that every cue of that server works over https too.
///
/// Its certificate is made at construction, signed by itself and issued for the one name given ("IP:127.0.0.1" or
/// "DNS:..."), and written to `CertificateFile` for a client that is told to trust it. Needs OpenSSL at link time.
class HttpsTestServer
{
public:
    HttpsTestServer(const HttpTestServer& backend, std::string subjectAltName);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    /// "https://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;
    const std::string& CertificateFile() const { return m_certificateFile; }

private:
    struct Tls;

    void Accept();
    void Relay(int client);

    TemporaryFolder m_folder;
    std::string m_certificateFile;
    std::unique_ptr<Tls> m_tls;
    std::uint16_t m_backendPort;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::mutex m_lock;
    std::vector<int> m_sockets;
    bool m_stopping = false;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

} // namespace Testing
