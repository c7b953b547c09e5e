/*
 * Holds a script function for the UI and lets it be released from any thread by queueing the
 * release for the main thread.
 */
#include "game/ui/UiLuaDelegate.h"

#include "corvane/core/Facade.h"
#include "corvane/timing/ThreadManager.h"

namespace Game
{

UiLuaDelegate::UiLuaDelegate(Script::Function function) : m_held(std::make_shared<Held>(Held{std::move(function)})) {}

std::optional<Script::Function> UiLuaDelegate::func() const
{
    if (!m_held->function)
        return std::nullopt;
    return m_held->function;
}

void UiLuaDelegate::Dispose()
{
    m_held->function.Release();
}

void LuaUiDelegateHelper::DisposeDelegate(const std::shared_ptr<UiLuaDelegate>& func)
{
    // Null is accepted even when there is no thread manager.
    if (!func)
        return;
    const auto facade = CorvaneEngine::Facade::SharedInstance();
    const auto threads = facade ? facade->ThreadManager() : nullptr;
    if (!threads)
        throw Base::InvalidStateError("An adapter is released through the thread manager, and there is none");
    // The captured shared pointer keeps the adapter alive until the queued release has run.
    threads->QueueOnMainThread([func] { func->Dispose(); });
}

} // namespace Game
