#pragma once

#include "corvane/commands/SimpleCommand.h"

#include <string>

namespace CorvaneEngine
{

/// A director command calls its Lua function without arguments; the body is not read. The scene controller registers
/// the seven at its start-up, after the facade's start-up pass, and removes them at its shutdown.
class DirectorCommand : public SimpleCommand
{
public:
    bool Initialize() override { return true; }
    void Execute(IMessage& message) override;
    void Destroy() override {}

protected:
    explicit DirectorCommand(const char* function) : m_function(function) {}

private:
    // Made once: the per-frame commands call Lua by this name every frame.
    const std::string m_function;
};

/// Loads "corvane.corvane", runs "game.main", calls "CE.Director.OnStartup" and unloads the four script bundles. An
/// error of the two loads ends it there and reaches the sender.
class StartupCommand : public DirectorCommand
{
public:
    StartupCommand();
    void Execute(IMessage& message) override;
};

class ShutdownCommand : public DirectorCommand
{
public:
    ShutdownCommand();
};

/// Registered with the others although the host never sends it; only Lua can.
class FinishLaunchingCommand : public DirectorCommand
{
public:
    FinishLaunchingCommand();
};

class EnterBackgroundCommand : public DirectorCommand
{
public:
    EnterBackgroundCommand();
};

class EnterForegroundCommand : public DirectorCommand
{
public:
    EnterForegroundCommand();
};

class UpdateCommand : public DirectorCommand
{
public:
    UpdateCommand();
};

class LateUpdateCommand : public DirectorCommand
{
public:
    LateUpdateCommand();
};

} // namespace CorvaneEngine
