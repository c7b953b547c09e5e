#include "corvane/CorvaneTypes.h"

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
}

} // namespace CorvaneEngine
