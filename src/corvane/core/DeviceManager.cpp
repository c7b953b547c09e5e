/*
 * Ties the device message name to `DeviceLinkedCommand` between `Initialize` and `Cleanup`, and
 * turns each notified event into one message of that name whose body pairs the event id with its
 * data.
 */
#include "corvane/core/DeviceManager.h"

#include "corvane/commands/EventCommands.h"
#include "corvane/core/Constant.h"

namespace CorvaneEngine
{

bool DeviceManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    Manager::Initialize(facade);
    RegisterCommand<DeviceLinkedCommand>(Constant::LUA_FUNCTION_DEVICE);
    return true;
}

void DeviceManager::Cleanup()
{
    RemoveCommand(Constant::LUA_FUNCTION_DEVICE);
    Manager::Cleanup();
}

void DeviceManager::OnEventNotify(const std::string& eventID, const Base::Value& data)
{
    SendMessageCommand(Constant::LUA_FUNCTION_DEVICE, EventPair::Create(eventID, data));
}

} // namespace CorvaneEngine
