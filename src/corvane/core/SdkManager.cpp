/*
 * Keeps one process-wide publisher bridge in a function-local static and, when a manager component
 * loads, asks it to start the SDK and then to log in. While no bridge is set, one that only logs
 * fills the slot.
 */
#include "corvane/core/SdkManager.h"

#include "runtime/io/Log.h"

namespace CorvaneEngine
{

namespace
{

class LoggingBridge final : public IPublisherBridge
{
public:
    void InitSdk() override { Runtime::Log::Info("SdkManager: no publisher bridge to initialise the SDK"); }
    void Login() override { Runtime::Log::Info("SdkManager: no publisher bridge to log in"); }
};

std::shared_ptr<IPublisherBridge>& Bridge()
{
    static std::shared_ptr<IPublisherBridge> bridge = std::make_shared<LoggingBridge>();
    return bridge;
}

} // namespace

void SdkManager::SetPublisherBridge(std::shared_ptr<IPublisherBridge> bridge)
{
    // The slot never receives null, which is what lets `PublisherBridge` dereference it unchecked.
    Bridge() = bridge ? std::move(bridge) : std::make_shared<LoggingBridge>();
}

IPublisherBridge& SdkManager::PublisherBridge()
{
    return *Bridge();
}

void SdkManager::OnLoaded()
{
    Instance = this;
    // Held, so that a bridge that replaces itself finishes its calls.
    const auto bridge = Bridge();
    bridge->InitSdk();
    bridge->Login();
}

} // namespace CorvaneEngine
