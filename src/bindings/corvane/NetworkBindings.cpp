// What scripts see of the game-server connection: the network manager, its event ids and the byte buffer.

#include "bindings/Bindings.h"
#include "corvane/core/Facade.h"
#include "corvane/network/ByteBuffer.h"
#include "corvane/network/NetworkManager.h"
#include "corvane/network/NetworkProtocol.h"
#include "runtime/io/WebRequest.h"
#include "script/Class.h"
#include "script/Reference.h"

namespace Bindings
{

using namespace CorvaneEngine;

void BindNetwork(Script::State& state)
{
    Script::Namespace lua(state, "CorvaneEngine");
    lua.Enum<NETWORK_PROTOCOL>("NETWORK_PROTOCOL");
    lua.Class<NetworkManager, Manager>("NetworkManager")
        .Method<&NetworkManager::GenNextSequenceID>("GenNextSequenceID")
        .Method<&NetworkManager::Initialize>("Initialize")
        .Method<&NetworkManager::Cleanup>("Cleanup")
        .Static<&NetworkManager::IsNetworkAvailable>("IsNetworkAvailable")
        .Static<&NetworkManager::IsWifiConnectionMode>("IsWifiConnectionMode")
        .Method<&NetworkManager::SendRequest>("SendRequest")
        .Method<&NetworkManager::SendPostRequest>("SendPostRequest")
        .Method<&NetworkManager::UploadPost>("UploadPost")
        .Method<&NetworkManager::Connect>("Connect")
        .Method<&NetworkManager::Disconnect>("Disconnect")
        .Method<&NetworkManager::IsConnected>("IsConnected")
        .Method<&NetworkManager::WriteMessage>("WriteMessage")
        .Method<&NetworkManager::WriteMessages>("WriteMessages")
        .Method<&NetworkManager::OnConnection>("OnConnection")
        .Method<&NetworkManager::OnConnectError>("OnConnectError")
        .Method<&NetworkManager::OnDisconnection>("OnDisconnection")
        .Method<&NetworkManager::OnReceivedMessage>("OnReceivedMessage")
        .Method<&NetworkManager::OnReceivedWebSocketMessage>("OnReceivedWebSocketMessage");
    lua.Class<ByteBuffer>("ByteBuffer")
        .Constructor<void(), void(std::string)>()
        .Method<&ByteBuffer::ReadByte>("ReadByte")
        .Method<&ByteBuffer::ReadShort>("ReadShort")
        .Method<&ByteBuffer::ReadInt>("ReadInt")
        .Method<&ByteBuffer::ReadLong>("ReadLong")
        .Method<&ByteBuffer::ReadFloat>("ReadFloat")
        .Method<&ByteBuffer::ReadDouble>("ReadDouble")
        .Method<&ByteBuffer::ReadString>("ReadString")
        .Method<&ByteBuffer::ReadBytes>("ReadBytes")
        .Method<&ByteBuffer::WriteByte>("WriteByte")
        .Method<&ByteBuffer::WriteShort>("WriteShort")
        .Method<&ByteBuffer::WriteInt>("WriteInt")
        .Method<&ByteBuffer::WriteLong>("WriteLong")
        .Method<&ByteBuffer::WriteFloat>("WriteFloat")
        .Method<&ByteBuffer::WriteDouble>("WriteDouble")
        .Method<&ByteBuffer::WriteString>("WriteString")
        .Method<&ByteBuffer::WriteBytes>("WriteBytes")
        .Method<&ByteBuffer::Flush>("Flush")
        .Method<&ByteBuffer::ToBytes>("ToBytes")
        .Method<&ByteBuffer::Close>("Close");
}

} // namespace Bindings
