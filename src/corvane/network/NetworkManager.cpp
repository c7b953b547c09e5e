#include "corvane/network/NetworkManager.h"

#include "corvane/commands/EventCommands.h"
#include "corvane/commands/MessageBodies.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/network/ByteBuffer.h"
#include "corvane/network/Downloader.h"
#include "corvane/network/HttpUploader.h"
#include "corvane/network/NetworkProtocol.h"
#include "corvane/network/SocketWebClient.h"
#include "corvane/timing/ThreadManager.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace CorvaneEngine
{

namespace
{

std::shared_ptr<ThreadManager> Runner(const NetworkManager& network)
{
    auto threads = network.ThreadManager();
    Debugger::Assert(threads != nullptr, "HTTP requests run on the thread manager, which is missing");
    return threads;
}

// How long a closing handshake may hold up the shutdown.
constexpr double closingSeconds = 2.0;

} // namespace

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager()
{
    // Normally done by the destroy hook already; a manager that never reached the world ends its sockets here.
    if (m_socketClient)
        m_socketClient->Disconnect();
    m_socketClient.reset();
    if (m_webSockets)
        m_webSockets->Shutdown(0);
}

bool NetworkManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    Manager::Initialize(facade);
    {
        const std::lock_guard guard(m_queueLock);
        m_takesEvents = true;
    }
    RegisterCommand<SocketCommand>(Constant::LUA_FUNCTION_SOCKET);
    return true;
}

void NetworkManager::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_SOCKET);
    {
        const std::lock_guard guard(m_queueLock);
        m_takesEvents = false;
    }
    Manager::Cleanup();
}

void NetworkManager::Execute()
{
    if (m_webSockets)
        m_webSockets->Poll();
    Manager::Execute();
}

void NetworkManager::OnDestroy()
{
    if (m_socketClient)
        m_socketClient->Disconnect();
    m_socketClient.reset();
    if (m_webSockets)
        m_webSockets->Shutdown(closingSeconds);
}

void NetworkManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    SendMessageCommand(Constant::LUA_FUNCTION_SOCKET, EventPair::Create(eventID, data));
}

WebSocketService& NetworkManager::WebSockets()
{
    if (!m_webSockets)
        m_webSockets = std::make_unique<WebSocketService>();
    return *m_webSockets;
}

std::int32_t NetworkManager::GenNextSequenceID()
{
    const std::lock_guard guard(m_sequenceLock);
    return ++m_sequenceID;
}

bool NetworkManager::IsNetworkAvailable()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool available = false;
    for (const ifaddrs* at = interfaces; at && !available; at = at->ifa_next)
        available = (at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING) && !(at->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(interfaces);
    return available;
}

bool NetworkManager::IsWifiConnectionMode()
{
    return IsNetworkAvailable();
}

void NetworkManager::SendRequest(const std::string& url, HttpClient::OnHttpResponseHandler handler)
{
    Runner(*this)->StartRoutine(HttpClient::SendRequest(url, std::move(handler)));
}

void NetworkManager::SendPostRequest(const std::string& url, const std::string& fields, std::optional<std::string> data,
                                     HttpClient::OnHttpResponseHandler handler)
{
    Runner(*this)->StartRoutine(HttpClient::SendPostRequest(url, fields, std::move(data), std::move(handler)));
}

void NetworkManager::UploadPost(const std::string& url, const std::string& param,
                                HttpClient::OnHttpResponseTextHandler handler)
{
    Runner(*this)->StartRoutine(HttpClient::UploadPost(url, param, std::move(handler)));
}

void NetworkManager::OnApplicationQuit()
{
    Downloader::Instance()->StopAll();
    HttpUploader::StopRunning();
}

std::int32_t NetworkManager::Connect(const std::string& host, std::int32_t port)
{
    if (const auto old = std::exchange(m_socketClient, nullptr))
        old->Close();
    m_socketClient =
        std::make_shared<SocketWebClient>(std::static_pointer_cast<NetworkManager>(Base::Object::shared_from_this()));
    m_socketClient->Connect(host, port);
    return m_socketClient->getfd();
}

void NetworkManager::Disconnect()
{
    if (m_socketClient)
        m_socketClient->Close();
}

bool NetworkManager::IsConnected() const
{
    return m_socketClient && m_socketClient->IsConnected();
}

void NetworkManager::WriteMessage(const std::string& message)
{
    if (m_socketClient)
        m_socketClient->WriteMessage(message);
}

void NetworkManager::WriteMessages(const std::string& message)
{
    if (m_socketClient)
        m_socketClient->WriteMessages(message);
}

void NetworkManager::Queue(const std::string& eventID, Base::Value data)
{
    const std::lock_guard guard(m_queueLock);
    if (m_takesEvents)
        AddEvent(eventID, std::move(data));
}

void NetworkManager::OnConnection(std::int32_t fd)
{
    Queue(EventId(NETWORK_PROTOCOL::CONNECTED), NetpackMessage::Create(fd, ""));
}

void NetworkManager::OnConnectError(std::int32_t fd)
{
    Queue(EventId(NETWORK_PROTOCOL::EXCEPTION), NetpackMessage::Create(fd, ""));
}

void NetworkManager::OnDisconnection(std::int32_t fd)
{
    Queue(EventId(NETWORK_PROTOCOL::DISCONNECTED), NetpackMessage::Create(fd, ""));
}

void NetworkManager::OnReceivedMessage(std::int32_t fd, const std::string& message)
{
    Queue(EventId(NETWORK_PROTOCOL::DISPATCHER), NetpackMessage::Create(fd, std::make_shared<ByteBuffer>(message)));
}

void NetworkManager::OnReceivedWebSocketMessage(std::int32_t fd, const std::string& message)
{
    Queue(EventId(NETWORK_PROTOCOL::DISPATCHER), NetpackMessage::Create(fd, message));
}

} // namespace CorvaneEngine
