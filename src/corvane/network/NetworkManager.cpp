/*
 * Gathers socket events from any thread and hands them over one by one, in order, from the frame
 * step; it also starts HTTP requests as routines on the thread manager. Events pass through two
 * buffers: Queue and AddEvent fill one under the lock, and DeliverSocketEvents swaps it for the
 * drained one and calls handlers without holding the lock. Initialize opens the queue and Cleanup
 * closes it. The socket client and the WebSocket service are created on demand, and at the end the
 * client is dropped before the service is shut down.
 */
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

// The event ids, by `NETWORK_PROTOCOL` value.
constexpr std::string_view eventIds[] = {"0", "1", "2", "3", "4"};

// A buffer that a burst has grown beyond this is let go once it is drained, rather than kept for good.
constexpr std::size_t keptDataBytes = 1 << 20;

} // namespace

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager()
{
    // Normally done by the destroy hook already; a manager that never reached the world ends its sockets here.
    if (m_socketClient)
        m_socketClient->Disconnect();
    // The client goes before the service that does its work is shut down.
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
    // The factory keeps only a weak pointer to the command it made. Once the command's owner lets
    // go of it, Deliver finds null and sends through the facade instead.
    RegisterCommand(Constant::LUA_FUNCTION_SOCKET, [this] {
        auto command = std::make_shared<SocketCommand>();
        m_socketCommand = command;
        return command;
    });
    return true;
}

void NetworkManager::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_SOCKET);
    {
        // The flag and the clearing share one lock, so no transport can slip an event in between
        // them.
        const std::lock_guard guard(m_queueLock);
        m_takesEvents = false;
        m_queued.Clear();
    }
    // A drain under way finds nothing more to hand over.
    m_delivering.Clear();
    // Reset together with the list, because a handler in the middle of a drain may have called
    // this: the loop then compares 0 with an empty list, swaps in the empty queue and returns.
    m_nextEvent = 0;
    Manager::Cleanup();
}

void NetworkManager::Execute()
{
    // A handler may remove this manager; it stays in memory until the drain is over.
    const auto self = weak_from_this().lock();
    // Polled before the drain, so events raised by this frame's socket work are handed over in the
    // same frame.
    if (m_webSockets)
        m_webSockets->Poll();
    if (m_takesEvents)
    {
        DeliverSocketEvents();
        return;
    }
    // Without a queue the base raises, as for every manager; its own queue is never filled here.
    Manager::Execute();
}

void NetworkManager::AddEvent(std::string eventID, Base::Value data)
{
    const std::lock_guard guard(m_queueLock);
    if (!m_takesEvents)
        throw Base::InvalidStateError("The " + Base::ClassName(typeid(*this)) + " takes no events before Initialize");
    // For a posted pair the offset is an index into the list of pairs, taken before the pair is
    // added; the connection and size are unused. Deliver tests the kind first, so UNKNOWN is never
    // looked up in the id table.
    m_queued.events.push_back({NETWORK_PROTOCOL::UNKNOWN, EventKind::posted, 0, m_queued.posted.size(), 0});
    m_queued.posted.emplace_back(std::move(eventID), std::move(data));
}

void NetworkManager::SocketEvents::Clear()
{
    events.clear();
    posted.clear();
    // Clearing keeps the memory for the next burst; only assigning a new string gives it back. A
    // capacity of exactly 1048576 bytes is still kept.
    if (data.capacity() > keptDataBytes)
        data = std::string();
    else
        data.clear();
}

void NetworkManager::DeliverSocketEvents()
{
    // Only members are read between the calls: a handler may queue more, drain again or clean the manager up.
    for (;;)
    {
        // True at the first call and whenever the current side is used up. Events left behind by a
        // handler's error are finished before newer ones are swapped in, which keeps the order.
        if (m_nextEvent >= m_delivering.events.size())
        {
            m_delivering.Clear();
            m_nextEvent = 0;
            // The drained side is emptied before the swap, so transports go on filling a clean
            // buffer. The lock ends with this block, before any handler runs, so a handler may
            // queue events itself.
            const std::lock_guard guard(m_queueLock);
            std::swap(m_queued, m_delivering);
            if (m_delivering.events.empty())
                return;
        }
        // Copied, because a nested drain or a cleanup may change the list under a reference. The
        // index moves on before the call, so an event whose handler throws is not delivered twice.
        const SocketEvent event = m_delivering.events[m_nextEvent++];
        Deliver(event);
    }
}

void NetworkManager::Deliver(const SocketEvent& event)
{
    if (event.kind == EventKind::posted)
    {
        // Taken out first: the handler may clean the manager up, and the queue with it.
        auto [eventID, eventData] = std::move(m_delivering.posted[event.offset]);
        return OnEventNotify(eventID, eventData);
    }
    // The protocol's value is the index, so a queued protocol must lie between 0 and 4; a new one
    // needs its entry in the table.
    const std::string_view id = eventIds[static_cast<std::size_t>(event.protocol)];
    // A view into the delivering buffer, valid only until that buffer is cleared or swapped, which
    // a handler can cause through Cleanup or a nested drain.
    const std::string_view data = std::string_view(m_delivering.data).substr(event.offset, event.size);
    const bool bytes = event.kind == EventKind::bytes;
    // The short way for text events: the command gets the view directly and no packet is built.
    if (!bytes)
        if (const auto command = m_socketCommand.lock())
            return command->Notify(id, event.fd, data);
    // A command of another kind under the name, or a TCP message: the whole road, with the packet as its body.
    Base::Value packetData =
        bytes ? Base::Value(std::make_shared<ByteBuffer>(std::string(data))) : Base::Value(std::string(data));
    OnEventNotify(std::string(id), NetpackMessage::Create(event.fd, std::move(packetData)));
}

void NetworkManager::OnDestroy()
{
    if (m_socketClient)
        m_socketClient->Disconnect();
    m_socketClient.reset();
    // The service stays in place after this, so the destructor calls Shutdown on it once more,
    // with no waiting time.
    if (m_webSockets)
        m_webSockets->Shutdown(closingSeconds);
}

void NetworkManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    SendMessageCommand(Constant::LUA_FUNCTION_SOCKET, EventPair::Create(eventID, data));
}

// Until the first call there is no service, and Execute, OnDestroy and the destructor skip it.
// Creation takes no lock, so calls must not race.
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
    // An interface that is up but not running, such as a port without a cable, does not count. The
    // walk uses its own pointer because the list must be freed from its head.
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
    // The temporary shared pointer keeps the thread manager alive during the call. The routine
    // takes the address by value, so it does not depend on the caller's string afterwards.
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
    // Both calls reach beyond this manager: the downloader is a shared instance, and the uploads
    // are registered for the whole process.
    Downloader::Instance()->StopAll();
    HttpUploader::StopRunning();
}

std::int32_t NetworkManager::Connect(const std::string& host, std::int32_t port)
{
    // The member is emptied before the old client closes, so anything that runs during Close sees
    // no current client.
    if (const auto old = std::exchange(m_socketClient, nullptr))
        old->Close();
    // The manager must already be owned by a shared pointer here, or shared_from_this throws.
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
    // Without a client the message is dropped silently; the caller gets no error.
    if (m_socketClient)
        m_socketClient->WriteMessage(message);
}

void NetworkManager::WriteMessages(const std::string& message)
{
    if (m_socketClient)
        m_socketClient->WriteMessages(message);
}

void NetworkManager::Queue(NETWORK_PROTOCOL protocol, std::int32_t fd, std::string_view data, EventKind kind)
{
    const std::lock_guard guard(m_queueLock);
    // Dropped quietly, where AddEvent raises: a transport may still report after Cleanup.
    if (!m_takesEvents)
        return;
    // The offset is read before the data is appended: after "abc", a message "de" is stored with
    // offset 3 and size 2.
    m_queued.events.push_back({protocol, kind, fd, m_queued.data.size(), data.size()});
    m_queued.data.append(data);
}

void NetworkManager::OnConnection(std::int32_t fd)
{
    Queue(NETWORK_PROTOCOL::CONNECTED, fd, "");
}

void NetworkManager::OnConnectError(std::int32_t fd)
{
    Queue(NETWORK_PROTOCOL::EXCEPTION, fd, "");
}

void NetworkManager::OnDisconnection(std::int32_t fd)
{
    Queue(NETWORK_PROTOCOL::DISCONNECTED, fd, "");
}

void NetworkManager::OnReceivedMessage(std::int32_t fd, const std::string& message)
{
    // Both message callbacks use the same protocol id, so the kind alone tells Deliver to wrap
    // these bytes in a ByteBuffer.
    Queue(NETWORK_PROTOCOL::DISPATCHER, fd, message, EventKind::bytes);
}

void NetworkManager::OnReceivedWebSocketMessage(std::int32_t fd, std::string_view message)
{
    // The bytes are copied into the queue's buffer, so the view need only last for this call.
    Queue(NETWORK_PROTOCOL::DISPATCHER, fd, message);
}

} // namespace CorvaneEngine
