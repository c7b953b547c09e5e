/*
 * Turns the body of a message into a list of Lua arguments and calls the Lua function the command
 * was built with. The commands share `Execute`; they differ in the function name and missing-body
 * text they hand to the base constructor and, where a plain event pair does not fit, in their
 * override of `Arguments`. Socket events have a second way in, `Notify`, which passes its values
 * to Lua without a message.
 */
#include "corvane/commands/EventCommands.h"

#include "corvane/core/Constant.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/LuaManager.h"

namespace CorvaneEngine
{

namespace
{

// `AsObject` reads none as an empty pointer; a body part that must be there is a shape error too.
template <class T>
std::shared_ptr<T> Required(const Base::Value& value)
{
    auto object = value.AsObject<T>();
    if (!object)
        throw Base::CastError("Expected a " + Base::ClassName(typeid(T)) + ", not none");
    return object;
}

// The number goes first: a pair of 7 and "a" becomes the arguments 7, "a".
Base::ValueList NumberPairArguments(const Base::Value& body)
{
    const auto pair = Required<NumberPair>(body);
    return {pair->number, pair->data};
}

} // namespace

void EventCommand::Execute(IMessage& message)
{
    // Held in a local because `Lua` returns a bare reference: the manager must live until the call
    // returns.
    const auto luaManager = LuaManager();
    const Base::Value& body = message.Body();
    // Comes before the unpacking, so that a missing body is reported with the command's own text
    // and not as a cast error.
    Debugger::Assert(!body.IsNone(), m_missingBody);
    const Base::ValueList args = Arguments(body);
    Lua(luaManager).CallFunction(m_function, args);
}

Base::ValueList EventCommand::Arguments(const Base::Value& body) const
{
    const auto pair = Required<EventPair>(body);
    return {pair->eventId, pair->data};
}

ScheduleCommand::ScheduleCommand()
    : EventCommand(Constant::LUA_FUNCTION_SCHEDULE, "计划任务指令数据实体不能为空，必须包含任务会话信息！")
{}

// The body is the number itself, not an object around it: session 10001 gives the single argument
// 10001.
Base::ValueList ScheduleCommand::Arguments(const Base::Value& body) const
{
    return {body.As<std::int32_t>()};
}

// The name is kept here as well because the base's pointer is private and `Notify` needs it.
SocketCommand::SocketCommand()
    : EventCommand(Constant::LUA_FUNCTION_SOCKET, "网络指令数据实体不能为空，必须包含消息事件标识及对应数据流！"),
      m_functionName(Constant::LUA_FUNCTION_SOCKET)
{}

void SocketCommand::Notify(std::string_view eventId, std::int32_t fd, std::string_view text)
{
    // The temporary pointer lives to the end of this statement, which covers the call.
    Lua(LuaManager()).CallHandler(m_functionName, eventId, fd, text);
}

Base::ValueList SocketCommand::Arguments(const Base::Value& body) const
{
    const auto pair = Required<EventPair>(body);
    // The packet sits inside the event pair and is flattened: ("id", {3, "hi"}) becomes "id", 3,
    // "hi".
    const auto packet = Required<NetpackMessage>(pair->data);
    return {pair->eventId, packet->fd, packet->data};
}

DeviceLinkedCommand::DeviceLinkedCommand()
    : EventCommand(Constant::LUA_FUNCTION_DEVICE, "设备管理指令数据实体不能为空，必须包含消息事件标识及对应数据流！")
{}

ResourceLoadedCommand::ResourceLoadedCommand()
    : EventCommand(Constant::LUA_FUNCTION_RESOURCE, "资源管理指令数据实体不能为空，必须包含消息事件标识及对应数据流！")
{}

SceneLoadedCommand::SceneLoadedCommand()
    : EventCommand(Constant::LUA_FUNCTION_SCENE, "场景管理指令数据实体不能为空，必须包含消息事件标识及对应数据流！")
{}

ObjectLoadedCommand::ObjectLoadedCommand()
    : EventCommand(Constant::LUA_FUNCTION_OBJECT, "对象管理指令数据实体不能为空，必须包含消息事件标识及对应数据流！")
{}

FileDownloadedCommand::FileDownloadedCommand()
    : EventCommand(Constant::LUA_FUNCTION_DOWNLOAD, "文件下载指令数据实体不能为空，必须包含消息事件标识及对应数据流！")
{}

Base::ValueList FileDownloadedCommand::Arguments(const Base::Value& body) const
{
    return NumberPairArguments(body);
}

FileUploadedCommand::FileUploadedCommand()
    : EventCommand(Constant::LUA_FUNCTION_UPLOAD, "文件上传指令数据实体不能为空，必须包含消息事件标识及对应数据流！")
{}

Base::ValueList FileUploadedCommand::Arguments(const Base::Value& body) const
{
    return NumberPairArguments(body);
}

} // namespace CorvaneEngine
