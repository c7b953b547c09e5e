#pragma once

#include "base/Object.h"
#include "corvane/core/Message.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace CorvaneEngine
{

/// A command: created once when its message name is registered, run for every message of that name.
class ICommand
{
public:
    virtual ~ICommand() = default;

    virtual bool Initialize() = 0;
    virtual void Execute(IMessage& message) = 0;
    virtual void Destroy() = 0;
};

/// Makes the one instance of a command class. What it makes is dropped without a word when it is no command.
using CommandFactory = std::function<std::shared_ptr<Base::Object>()>;

template <class T>
CommandFactory CommandFactoryOf()
{
    return [] { return std::make_shared<T>(); };
}

/// The factory of a command class that the type registry knows by name ("CorvaneEngine.FileDownloadedCommand", or
/// the bare name): how scripts name one. A name that no class has, or an abstract class, raises `ArgumentError`; a
/// class that is no command makes nothing, so its registration is dropped without a word like any other non-command.
CommandFactory CommandFactoryNamed(const std::string& commandType);

class IController
{
public:
    virtual ~IController() = default;

    virtual void RegisterCommand(const std::string& messageName, const CommandFactory& commandType) = 0;
    virtual void ExecuteCommand(IMessage& message) = 0;
    virtual void RemoveCommand(const std::string& messageName) = 0;
    virtual bool IsCommandExists(const std::string& messageName) = 0;
};

/// The command registry: one command instance per message name.
///
/// One re-entrant lock serves every registry of the process. It is held for lookup, registration and removal, so a
/// command's `Initialize` and `Destroy` run under it and may use the registry themselves; `Execute` runs outside it,
/// on the sender's thread, so a command may send further messages and register or remove commands.
class Controller : public Base::Object, public IController
{
public:
    /// Creates the empty command table.
    virtual bool Initialize();
    /// Drops every command without calling its `Destroy`, and the table with them.
    virtual void Cleanup();

    /// Asserts that the name is free, creates the command and keeps it when its `Initialize` answers true.
    void RegisterCommand(const std::string& messageName, const CommandFactory& commandType) override;
    template <class T>
    void RegisterCommand(const std::string& messageName)
    {
        RegisterCommand(messageName, CommandFactoryOf<T>());
    }
    /// Runs the command of the message's name; a name without a command is ignored.
    void ExecuteCommand(IMessage& message) override;
    /// Runs the command's `Destroy` and forgets it; an unknown name is ignored.
    void RemoveCommand(const std::string& messageName) override;
    bool IsCommandExists(const std::string& messageName) override;

    /// The lock of every registry, and of the creation of the registry singleton.
    static std::recursive_mutex& Lock();

private:
    std::map<std::string, std::shared_ptr<ICommand>>& Table();

    std::optional<std::map<std::string, std::shared_ptr<ICommand>>> m_commandMapping;
};

} // namespace CorvaneEngine
