/*
 * Builds the engine the tests run on and takes it apart again. The constructor prepares
 * application, root object and facade; Boot then registers the managers, runs the start-up pass
 * and adds the director commands, and Frame drives one update and one late update through the
 * world, the managers and the commands. Two managers here turn the events they are notified of
 * into message commands. The facade and its command controller are shared instances, which the
 * destructor drops so that the next test can make its own.
 */
#include "EngineFixture.h"

namespace Testing
{

using namespace CorvaneEngine;

bool ForwardingNetwork::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    // The base takes the facade first, because a manager without one cannot register a command.
    NetworkManager::Initialize(facade);
    RegisterCommand<SocketCommand>(Constant::LUA_FUNCTION_SOCKET);
    return true;
}

void ForwardingNetwork::Cleanup()
{
    // Undoes Initialize in reverse: first the command, then the base.
    RemoveCommand(Constant::LUA_FUNCTION_SOCKET);
    NetworkManager::Cleanup();
}

void ForwardingNetwork::OnEventNotify(const std::string& eventID, const ::Base::Value& data)
{
    // Event name and data travel as one pair, since a message carries a single body value.
    SendMessageCommand(Constant::LUA_FUNCTION_SOCKET, EventPair::Create(eventID, data));
}

bool ForwardingResource::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    ResourceManager::Initialize(facade);
    RegisterCommand<ResourceLoadedCommand>(Constant::LUA_FUNCTION_RESOURCE);
    return true;
}

void ForwardingResource::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_RESOURCE);
    ResourceManager::Cleanup();
}

void ForwardingResource::OnEventNotify(const std::string& eventID, const ::Base::Value& data)
{
    // The same path as for the network, but under its own message name, which
    // ResourceLoadedCommand answers.
    SendMessageCommand(Constant::LUA_FUNCTION_RESOURCE, EventPair::Create(eventID, data));
}

void TestFacade::RegisterAll()
{
    // Passes visit the managers in this order, so moving a line changes which manager starts and
    // updates first.
    RegisterManager<FakeDevice>(Constant::DEVICE_MANAGER);
    RegisterManager<CorvaneEngine::LogManager>(Constant::LOG_MANAGER);
    RegisterManager<CorvaneEngine::SdkManager>(Constant::SDK_MANAGER);
    RegisterManager<FakeLua>(Constant::LUA_MANAGER);
    RegisterManager<CorvaneEngine::GuiManager>(Constant::GUI_MANAGER);
    RegisterManager<CorvaneEngine::SceneManager>(Constant::SCENE_MANAGER);
    RegisterManager<CorvaneEngine::ObjectManager>(Constant::OBJECT_MANAGER);
    RegisterManager<CorvaneEngine::TouchManager>(Constant::TOUCH_MANAGER);
    RegisterManager<CorvaneEngine::TimerManager>(Constant::TIMER_MANAGER);
    RegisterManager<CorvaneEngine::ThreadManager>(Constant::THREAD_MANAGER);
    RegisterManager<CorvaneEngine::TaskManager>(Constant::TASK_MANAGER);
    RegisterManager<ForwardingNetwork>(Constant::NETWORK_MANAGER);
    RegisterManager<CorvaneEngine::SoundManager>(Constant::SOUND_MANAGER);
    RegisterManager<ForwardingResource>(Constant::RESOURCE_MANAGER);
    RegisterManager<CorvaneEngine::DatabaseManager>(Constant::DATABASE_MANAGER);
    RegisterManager<CorvaneEngine::DatastreamManager>(Constant::DATASTREAM_MANAGER);
}

void TestFacade::RemoveAll()
{
    // The order is not that of RegisterAll: the SDK manager, registered third, goes after the
    // timers. A key with no manager raises an AssertError, so all sixteen must be present.
    for (const char* key :
         {Constant::DEVICE_MANAGER, Constant::LOG_MANAGER, Constant::LUA_MANAGER, Constant::GUI_MANAGER,
          Constant::SCENE_MANAGER, Constant::OBJECT_MANAGER, Constant::TOUCH_MANAGER, Constant::TIMER_MANAGER,
          Constant::SDK_MANAGER, Constant::THREAD_MANAGER, Constant::TASK_MANAGER, Constant::NETWORK_MANAGER,
          Constant::SOUND_MANAGER, Constant::RESOURCE_MANAGER, Constant::DATABASE_MANAGER,
          Constant::DATASTREAM_MANAGER})
        RemoveManager(key);
}

Engine::Engine(Runtime::PlatformKind platform)
{
    folder.Write("package/app.json", "{}");
    Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
    settings.platform = platform;
    application = std::make_unique<Runtime::Application>(std::move(settings));
    // Facade::Initialize looks for this object and raises without it.
    root = World().CreateObject(Constant::FACADE_GONAME);
    facade = std::make_shared<TestFacade>();
}

Engine::~Engine()
{
    Facade::DestroyInstance();
    CorvaneEngine::Facade::SimpleFacadeController::Destroy();
}

void Engine::Boot()
{
    // ASSERT_TRUE leaves Boot on failure, so nothing is registered on a facade that did not
    // initialize; the calling test itself goes on.
    ASSERT_TRUE(facade->Initialize());
    facade->RegisterAll();
    facade->Startup();
    RegisterDirectorCommands();
}

void Engine::RegisterDirectorCommands()
{
    facade->RegisterCommand<StartupCommand>(Constant::LUA_FUNCTION_STARTUP);
    facade->RegisterCommand<ShutdownCommand>(Constant::LUA_FUNCTION_SHUTDOWN);
    facade->RegisterCommand<FinishLaunchingCommand>(Constant::LUA_FUNCTION_FINISH_LAUNCHING);
    facade->RegisterCommand<EnterBackgroundCommand>(Constant::LUA_FUNCTION_ENTER_BACKGROUND);
    facade->RegisterCommand<EnterForegroundCommand>(Constant::LUA_FUNCTION_ENTER_FOREGROUND);
    facade->RegisterCommand<UpdateCommand>(Constant::LUA_FUNCTION_UPDATE);
    facade->RegisterCommand<LateUpdateCommand>(Constant::LUA_FUNCTION_LATE_UPDATE);
}

void Engine::RemoveDirectorCommands()
{
    for (const char* name :
         {Constant::LUA_FUNCTION_STARTUP, Constant::LUA_FUNCTION_SHUTDOWN, Constant::LUA_FUNCTION_FINISH_LAUNCHING,
          Constant::LUA_FUNCTION_ENTER_BACKGROUND, Constant::LUA_FUNCTION_ENTER_FOREGROUND,
          Constant::LUA_FUNCTION_UPDATE, Constant::LUA_FUNCTION_LATE_UPDATE})
        facade->RemoveCommand(name);
}

void Engine::Frame(double seconds)
{
    World().BeginFrame(seconds);
    World().Update();
    facade->Update();
    facade->SendMessageCommand(Constant::LUA_FUNCTION_UPDATE, {});
    facade->LateUpdate();
    facade->SendMessageCommand(Constant::LUA_FUNCTION_LATE_UPDATE, {});
    World().LateUpdate();
}

} // namespace Testing
