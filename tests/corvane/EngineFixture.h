#pragma once

#include "LogCapture.h"
#include "corvane/commands/DirectorCommands.h"
#include "corvane/commands/EventCommands.h"
#include "corvane/core/Constant.h"
#include "corvane/core/Facade.h"
#include "corvane/core/Managers.h"
#include "runtime/Application.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Testing
{

/// The Lua state's stand-in: notes every call as "name(arg, arg)" and runs a hook, when one is set for the name,
/// inside the call, as a Lua function would.
class FakeLua : public CorvaneEngine::LuaManager
{
public:
    std::vector<std::string> calls;
    std::map<std::string, std::function<void()>> hooks;
    std::string failingRequire;
    /// The arguments of the last call that had any.
    Base::ValueList lastArgs;

    void ImportFrameworkPacket(const std::string& pkgName) override { Note("Import(" + pkgName + ")"); }
    void UnloadFrameworkPacket(const std::string& pkgName) override { Note("Unload(" + pkgName + ")"); }
    void DoRequire(const std::string& filename) override
    {
        Note("DoRequire(" + filename + ")");
        if (filename == failingRequire)
            throw Base::Error("module '" + filename + "' not found");
    }
    void DoFile(const std::string& filename) override { Note("DoFile(" + filename + ")"); }
    void DoString(const std::string& chunk) override { Note("DoString(" + chunk + ")"); }
    void CallFunction(const std::string& funcname) override { Called(funcname, {}); }
    std::optional<Base::ValueList> CallFunction(const std::string& funcname, const Base::ValueList& args) override
    {
        lastArgs = args;
        Called(funcname, args);
        return Base::ValueList();
    }
    void Collect() override {}

    /// Only the calls of Lua functions.
    std::vector<std::string> Functions() const
    {
        std::vector<std::string> functions;
        for (const auto& call : calls)
            if (call.starts_with("CE."))
                functions.push_back(call);
        return functions;
    }

private:
    void Note(std::string call) { calls.push_back(std::move(call)); }
    void Called(const std::string& name, const Base::ValueList& args)
    {
        std::string call = name + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            call += (i ? ", " : "") + args[i].ToString();
        Note(call + ")");
        if (const auto hook = hooks.find(name); hook != hooks.end())
        {
            const auto run = hook->second;
            run();
        }
    }
};

class FakeDevice : public CorvaneEngine::DeviceManager
{
public:
    bool OpenCamera() override { return false; }
    bool OpenAlbum() override { return false; }
};

/// The network and resource managers come with their own work; these follow the pattern of every manager that owns
/// an event command, so that the order of a frame's events shows.
class ForwardingNetwork : public CorvaneEngine::NetworkManager
{
public:
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    void Cleanup() override;

protected:
    void OnEventNotify(const std::string& eventID, const ::Base::Value& data) override;
};

class ForwardingResource : public CorvaneEngine::ResourceManager
{
public:
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    void Cleanup() override;

protected:
    void OnEventNotify(const std::string& eventID, const ::Base::Value& data) override;
};

/// The game's facade, as far as the tests need it: the protected steps made public.
class TestFacade : public CorvaneEngine::Facade
{
public:
    using Facade::Cleanup;
    using Facade::CleanupAllManagerCaches;
    using Facade::GetManager;
    using Facade::Initialize;
    using Facade::RegisterManager;
    using Facade::RemoveManager;

    /// The sixteen managers, in the game's order.
    void RegisterAll();
    /// And in the game's order of removal.
    void RemoveAll();
};

/// A running application with the root object "MAIN_CONTROLLER" and a facade on it.
struct Engine : testing::Test
{
    TemporaryFolder folder;
    LogCapture log;
    std::unique_ptr<Runtime::Application> application;
    std::shared_ptr<TestFacade> facade;
    std::shared_ptr<Runtime::SceneObject> root;

    explicit Engine(Runtime::PlatformKind platform = Runtime::PlatformKind::Android);
    ~Engine() override;

    Runtime::World& World() { return application->GetWorld(); }

    /// Boots as the game does: every manager, the start-up pass, then the director commands.
    void Boot();
    void RegisterDirectorCommands();
    void RemoveDirectorCommands();
    /// One frame as the scene controller drives it, `seconds` long.
    void Frame(double seconds = 1.0 / 60);

    FakeLua& Lua() { return static_cast<FakeLua&>(*facade->LuaManager()); }
};

} // namespace Testing
