/*
 * Keeps one live command object per message name and runs it when a message of that name comes in.
 * A registration passes from factory to cast to `Initialize` before the table sees the command,
 * and a removal runs `Destroy` before the entry goes. The controller's own `Initialize` must come
 * first, because each use of the table goes through `Table`, which raises an error until the map
 * exists.
 */
#include "corvane/core/Controller.h"

#include "corvane/commands/SimpleCommand.h"
#include "corvane/core/Debugger.h"
#include "runtime/types/TypeRegistry.h"

namespace CorvaneEngine
{

CommandFactory CommandFactoryNamed(const std::string& commandType)
{
    const auto& registry = Runtime::TypeRegistry::Instance();
    const auto* type = registry.Find(commandType);
    if (!type || !type->create)
        throw Base::ArgumentError("No command class can be made by the name " + commandType);
    // Only a command is made: any other class would be made for nothing, and some do work when they are.
    const auto* command = registry.Find<SimpleCommand>();
    // A known class that is no command gets a factory that returns null, so `RegisterCommand`
    // fails its cast and returns quietly, while an unknown name has already raised the error
    // above.
    if (!command || !type->IsA(*command))
        return [] { return std::shared_ptr<Base::Object>(); };
    return type->create;
}

std::recursive_mutex& Controller::Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

bool Controller::Initialize()
{
    const std::lock_guard guard(Lock());
    // On a second call `emplace` replaces the map, so the commands registered so far are dropped
    // without their `Destroy`.
    m_commandMapping.emplace();
    return true;
}

void Controller::Cleanup()
{
    const std::lock_guard guard(Lock());
    m_commandMapping.reset();
}

std::map<std::string, std::shared_ptr<ICommand>>& Controller::Table()
{
    // Callers hold the lock already. The reference points into the optional, so it must not be
    // kept past a `Cleanup`.
    if (!m_commandMapping)
        throw Base::InvalidStateError("The command registry is not initialized");
    return *m_commandMapping;
}

void Controller::RegisterCommand(const std::string& messageName, const CommandFactory& commandType)
{
    if (!commandType)
        throw Base::ArgumentError("RegisterCommand needs a command class for " + messageName);
    const std::lock_guard guard(Lock());
    Debugger::Assert(!Table().contains(messageName),
                     "目标消息{0}已被注册到指令容器中，不能重复绑定相同的消息处理逻辑！", {messageName});
    const auto command = std::dynamic_pointer_cast<ICommand>(commandType());
    if (!command)
        return;
    if (!command->Initialize())
    {
        Debugger::LogError("目标消息{0}初始化过程发生异常，创建该指令实例对象失败！", {messageName});
        return;
    }
    // `Initialize` may have used the registry, even to take this name.
    Table().insert_or_assign(messageName, command);
}

void Controller::ExecuteCommand(IMessage& message)
{
    std::shared_ptr<ICommand> command;
    {
        const std::lock_guard guard(Lock());
        const auto& table = Table();
        if (const auto found = table.find(message.Name()); found != table.end())
            command = found->second;
    }
    // Held here, so that a command that removes itself finishes its run.
    if (command)
        command->Execute(message);
}

void Controller::RemoveCommand(const std::string& messageName)
{
    const std::lock_guard guard(Lock());
    auto& table = Table();
    const auto found = table.find(messageName);
    if (found == table.end())
        return;
    // An own reference, so that the command outlives whatever `Destroy` does to the table.
    const auto command = found->second;
    command->Destroy();
    // `Destroy` may have changed the table.
    Table().erase(messageName);
}

bool Controller::IsCommandExists(const std::string& messageName)
{
    const std::lock_guard guard(Lock());
    return Table().contains(messageName);
}

} // namespace CorvaneEngine
