#include "corvane/CorvaneTypes.h"

#include "corvane/commands/DirectorCommands.h"
#include "corvane/commands/EventCommands.h"
#include "corvane/core/Managers.h"
#include "corvane/core/View.h"
#include "runtime/types/TypeRegistry.h"

namespace CorvaneEngine
{

void RegisterTypes()
{
    constexpr const char* module = "CorvaneEngine";
    auto& registry = Runtime::TypeRegistry::Instance();
    registry.Register<Manager, Runtime::Component>(module);
    registry.Register<DeviceManager, Manager>(module);
    registry.Register<CorvaneEngine::LogManager, Manager>(module);
    registry.Register<LuaManager, Manager>(module);
    registry.Register<GuiManager, Manager>(module);
    registry.Register<SceneManager, Manager>(module);
    registry.Register<ObjectManager, Manager>(module);
    registry.Register<TouchManager, Manager>(module);
    registry.Register<TimerManager, Manager>(module);
    registry.Register<ThreadManager, Manager>(module);
    registry.Register<TaskManager, Manager>(module);
    registry.Register<NetworkManager, Manager>(module);
    registry.Register<SoundManager, Manager>(module);
    registry.Register<SdkManager, Manager>(module);
    registry.Register<ResourceManager, Manager>(module);
    registry.Register<DatastreamManager, Manager>(module);
    registry.Register<DatabaseManager, Manager>(module);
    registry.Register<View, Runtime::Component>(module);

    registry.Register<SimpleCommand>(module);
    registry.Register<StartupCommand, SimpleCommand>(module);
    registry.Register<ShutdownCommand, SimpleCommand>(module);
    registry.Register<FinishLaunchingCommand, SimpleCommand>(module);
    registry.Register<EnterBackgroundCommand, SimpleCommand>(module);
    registry.Register<EnterForegroundCommand, SimpleCommand>(module);
    registry.Register<UpdateCommand, SimpleCommand>(module);
    registry.Register<LateUpdateCommand, SimpleCommand>(module);
    registry.Register<ScheduleCommand, SimpleCommand>(module);
    registry.Register<SocketCommand, SimpleCommand>(module);
    registry.Register<DeviceLinkedCommand, SimpleCommand>(module);
    registry.Register<ResourceLoadedCommand, SimpleCommand>(module);
    registry.Register<SceneLoadedCommand, SimpleCommand>(module);
    registry.Register<ObjectLoadedCommand, SimpleCommand>(module);
    registry.Register<FileDownloadedCommand, SimpleCommand>(module);
    registry.Register<FileUploadedCommand, SimpleCommand>(module);
}

} // namespace CorvaneEngine
