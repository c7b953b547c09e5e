/*
 * Runs the listed handlers and then the installed download step once a frame. The step belongs to
 * the process, so it can be set before a manager exists and outlasts Cleanup. The handler list
 * exists only between Initialize and Cleanup.
 */
#include "corvane/timing/TaskManager.h"

namespace CorvaneEngine
{

namespace
{

TaskManager::DownloadPump& Pump()
{
    static TaskManager::DownloadPump pump;
    return pump;
}

} // namespace

void TaskManager::SetDownloadPump(DownloadPump pump)
{
    Pump() = std::move(pump);
}

bool TaskManager::Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade)
{
    const bool initialized = Manager::Initialize(facade);
    if (initialized)
        m_taskHandlerList.emplace();
    return initialized;
}

void TaskManager::Cleanup()
{
    Manager::Cleanup();
    m_taskHandlerList.reset();
}

void TaskManager::Execute()
{
    const auto self = weak_from_this().lock();
    Manager::Execute();
    for (std::size_t index = 0; m_taskHandlerList && index < m_taskHandlerList->size(); ++index)
    {
        // The copied pointer keeps the handler alive through its call. The loop tests the list
        // again each round, since a handler could run Cleanup and so remove it.
        const auto handler = (*m_taskHandlerList)[index];
        handler->Execute();
    }
    // Copied, so that the step may replace itself.
    if (const auto pump = Pump())
        pump();
}

void TaskManager::LateExecute()
{
    Manager::LateExecute();
    for (std::size_t index = 0; m_taskHandlerList && index < m_taskHandlerList->size(); ++index)
    {
        const auto handler = (*m_taskHandlerList)[index];
        handler->LateExecute();
    }
}

} // namespace CorvaneEngine
