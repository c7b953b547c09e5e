/*
 * Puts TLS in front of a plain HttpTestServer by decrypting what a client sends, passing it to the
 * back end and encrypting what comes back. The constructor makes a self-signed certificate and
 * writes it to a file that a client can be told to trust. One thread accepts, and each connection
 * has a thread that does the handshake, connects to the back end and relays until one side ends.
 * The sockets of both sides are listed under m_lock, so that the destructor can wake the threads
 * and join them.
 */
#include "support/HttpsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace Testing
{

namespace
{

void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(std::string("The https test server cannot ") + what);
}

int ListenOnLoopback(std::uint16_t& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    Require(listener >= 0, "make a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the system picks a free one. It is known only after
    // bind, when getsockname writes it back into `address`.
    Require(::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(listener, 16) == 0 &&
                ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "listen");
    port = ntohs(address.sin_port);
    return listener;
}

// Answers -1 instead of throwing, because it runs on a connection's thread, where an uncaught
// exception would end the process.
int ConnectToLoopback(std::uint16_t port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return socket;
    if (socket >= 0)
        ::close(socket);
    return -1;
}

} // namespace

struct HttpsTestServer::Tls
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    SSL_CTX* context = nullptr;

    // OpenSSL's free functions accept null, so this also works when the constructor throws halfway
    // through.
    ~Tls()
    {
        SSL_CTX_free(context);
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    void AddExtension(int nid, const std::string& value)
    {
        X509V3_CTX settings;
        X509V3_set_ctx_nodb(&settings);
        // The certificate stands as both issuer and subject, since it signs itself.
        X509V3_set_ctx(&settings, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &settings, nid, value.c_str());
        // X509_add_ext stores a copy, so the extension made here must still be freed.
        Require(extension && X509_add_ext(certificate, extension, -1), "add a certificate extension");
        X509_EXTENSION_free(extension);
    }
};

HttpsTestServer::HttpsTestServer(const HttpTestServer& backend, std::string subjectAltName)
    : m_tls(std::make_unique<Tls>()), m_backendPort(backend.Port())
{
    // The library writes to its sockets itself, without the flag that keeps a closed peer from ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    m_tls->key = EVP_EC_gen("P-256");
    Require(m_tls->key, "make a key");
    X509* certificate = m_tls->certificate = X509_new();
    Require(certificate, "make a certificate");
    // The field counts from zero, so 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago until a day from now, which leaves room for clocks that differ a
    // little.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, m_tls->key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zentha test"), -1, -1,
                               0);
    X509_set_issuer_name(certificate, name);
    m_tls->AddExtension(NID_basic_constraints, "critical,CA:TRUE");
    m_tls->AddExtension(NID_subject_alt_name, subjectAltName);
    // The signature covers all the fields and extensions above, so it has to come after them.
    Require(X509_sign(certificate, m_tls->key, EVP_sha256()) > 0, "sign its certificate");

    m_certificateFile = m_folder / "certificate.pem";
    FILE* file = std::fopen(m_certificateFile.c_str(), "w");
    Require(file && PEM_write_X509(file, certificate), "write its certificate");
    std::fclose(file);

    m_tls->context = SSL_CTX_new(TLS_server_method());
    Require(m_tls->context && SSL_CTX_use_certificate(m_tls->context, certificate) == 1 &&
                SSL_CTX_use_PrivateKey(m_tls->context, m_tls->key) == 1,
            "set up TLS");

    m_listener = ListenOnLoopback(m_port);
    // Started last, because the thread uses the context and the listener at once, and because an
    // exception thrown after it would destroy a running std::thread, which ends the process.
    m_acceptor = std::thread([this] { Accept(); });
}

HttpsTestServer::~HttpsTestServer()
{
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    ::shutdown(m_listener, SHUT_RDWR);
    // The listener is closed only after this join, so accept never runs on a number that was given
    // out again.
    m_acceptor.join();
    for (auto& connection : m_connections)
        connection.join();
    ::close(m_listener);
}

std::string HttpsTestServer::Url(std::string_view path) const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void HttpsTestServer::Accept()
{
    for (;;)
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        const std::lock_guard guard(m_lock);
        if (client < 0 || m_stopping)
        {
            // No Relay will own this client, so it is closed here.
            if (client >= 0)
                ::close(client);
            return;
        }
        m_sockets.push_back(client);
        m_connections.emplace_back([this, client] { Relay(client); });
    }
}

void HttpsTestServer::Relay(int client)
{
    SSL* tls = SSL_new(m_tls->context);
    int backend = -1;
    const auto track = [this](int socket) {
        const std::lock_guard guard(m_lock);
        // The destructor may already have walked m_sockets while this connection was being made;
        // shutting the socket here makes the relay loop end, so that the join returns.
        if (m_stopping)
            ::shutdown(socket, SHUT_RDWR);
        m_sockets.push_back(socket);
    };
    // A client that refuses the certificate ends the handshake; that is all there is to see of it.
    if (tls && SSL_set_fd(tls, client) == 1 && SSL_accept(tls) == 1 &&
        (backend = ConnectToLoopback(m_backendPort)) >= 0)
    {
        track(backend);
        char buffer[16 * 1024];
        for (bool open = true; open;)
        {
            // When decrypted bytes are pending, poll is skipped and revents stays 0, so the back
            // end's side waits for a later round.
            pollfd sides[] = {{client, POLLIN, 0}, {backend, POLLIN, 0}};
            // Bytes already decrypted wait in the library, not in the socket.
            if (SSL_pending(tls) == 0 && ::poll(sides, 2, -1) < 0)
                break;
            if (SSL_pending(tls) > 0 || (sides[0].revents & (POLLIN | POLLHUP | POLLERR)))
            {
                const int read = SSL_read(tls, buffer, sizeof buffer);
                // The relay goes on only if all that was read was also passed on; an end of
                // stream, an error or a short write stops it.
                open = read > 0 && ::send(backend, buffer, static_cast<std::size_t>(read), MSG_NOSIGNAL) == read;
            }
            if (open && (sides[1].revents & (POLLIN | POLLHUP | POLLERR)))
            {
                const ssize_t read = ::recv(backend, buffer, sizeof buffer, 0);
                open = read > 0 && SSL_write(tls, buffer, static_cast<int>(read)) == read;
            }
        }
        // Sends the TLS closing notice, by which the client can tell a finished stream from one
        // that was cut off.
        SSL_shutdown(tls);
    }
    SSL_free(tls);
    // Erasing and closing happen under one lock, so the destructor never shuts a number that
    // already belongs to another socket. `backend` is still -1 if the handshake or the connection
    // failed. SSL_free leaves the client's socket open, as SSL_set_fd does not hand over its
    // ownership.
    const std::lock_guard guard(m_lock);
    for (const int socket : {client, backend})
        if (socket >= 0)
        {
            std::erase(m_sockets, socket);
            ::close(socket);
        }
}

} // namespace Testing
