#pragma once

#include "corvane/commands/MessageBodies.h"
#include "corvane/commands/SimpleCommand.h"

namespace CorvaneEngine
{

/// An event command unpacks its message's body and calls its Lua function with the parts: a missing body fails its
/// assert with the command's own text, a body of another shape raises `CastError`.
class EventCommand : public SimpleCommand
{
public:
    bool Initialize() override { return true; }
    void Execute(IMessage& message) override;
    void Destroy() override {}

protected:
    EventCommand(const char* function, const char* missingBody) : m_function(function), m_missingBody(missingBody) {}

    /// The Lua arguments of the body, in order.
    virtual Base::ValueList Arguments(const Base::Value& body) const;

private:
    const char* m_function;
    const char* m_missingBody;
};

/// Body: the timer's session number; argument: that number.
class ScheduleCommand : public EventCommand
{
public:
    ScheduleCommand();

protected:
    Base::ValueList Arguments(const Base::Value& body) const override;
};

/// Body: an event pair whose data is a `NetpackMessage`; arguments: event id, connection number, packet data.
class SocketCommand : public EventCommand
{
public:
    SocketCommand();

    /// The call that `Execute` makes for a packet whose data is a text, for the network manager's drain: no message,
    /// body or list of values is built for it.
    void Notify(std::string_view eventId, std::int32_t fd, std::string_view text);

protected:
    Base::ValueList Arguments(const Base::Value& body) const override;

private:
    const std::string m_functionName;
};

// Body: an event pair; arguments: event id, data.
class DeviceLinkedCommand : public EventCommand
{
public:
    DeviceLinkedCommand();
};

class ResourceLoadedCommand : public EventCommand
{
public:
    ResourceLoadedCommand();
};

class SceneLoadedCommand : public EventCommand
{
public:
    SceneLoadedCommand();
};

class ObjectLoadedCommand : public EventCommand
{
public:
    ObjectLoadedCommand();
};

// Body: a number pair; arguments: number, data. The host registers neither.
class FileDownloadedCommand : public EventCommand
{
public:
    FileDownloadedCommand();

protected:
    Base::ValueList Arguments(const Base::Value& body) const override;
};

class FileUploadedCommand : public EventCommand
{
public:
    FileUploadedCommand();

protected:
    Base::ValueList Arguments(const Base::Value& body) const override;
};

} // namespace CorvaneEngine
