/*
 * Runs the framework reset as one routine spread over several frames. Waiting comes first, then
 * the announcement, the destruction of marked objects, the emptying of registries and last the
 * scene load, each relying on the one before.
 */
#include "vantor/core/VantorResetter.h"

#include "base/TextFormat.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/World.h"
#include "vantor/core/AnalyticsLink.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/core/SingletonUtility.h"
#include "vantor/messaging/Messenger.h"

namespace Vantor
{

OperationLock& VantorResetter::resetLock()
{
    static OperationLock lock;
    return lock;
}

void VantorResetter::Start()
{
    StartRoutine(Reset());
}

Runtime::Routine VantorResetter::Reset()
{
    co_await Runtime::WaitSeconds(delay);

    // The holders are logged once, as they stand now, not again while waiting.
    if (!resetLock().isUnlocked())
    {
        std::string text = "[VantorResetter] Waiting to reset until the reset locks are removed:\n";
        for (const auto& holder : resetLock())
            text += Base::Format("\t{0}", holder.ToString()) + "\n";
        Runtime::Log::Warning(text);
        co_await Runtime::WaitUntil([] { return resetLock().isUnlocked(); });
    }

    // Sent while observers are still registered and marked objects still exist, so both can react.
    Messenger::Dispatch(MESSAGE_STARTING_RESET);
    Runtime::Log::Info("[VantorResetter] Resetting vantor");
    co_await Runtime::NextFrame();

    for (const auto& marker : GetWorld().FindObjectsOfType<DestroyOnVantorReset>())
        if (marker->IsAlive())
            GetWorld().Destroy(marker->Owner());
    // The destroyed components run their destruction hooks at the end of this frame.
    co_await Runtime::NextFrame();

    // Singletons that are still alive stay registered, as this does not dispose of them. Run
    // before the destruction hooks, it could miss components about to go.
    SingletonUtility::RemoveDeadSingletons();
    Messenger::RemoveAllObservers();
    ServiceProvider::ResetDefaultProvider();
    if (const auto resetService = AnalyticsLink::Get().resetService)
        resetService(false, true);
    Runtime::Log::Info("[VantorResetter] Reset complete, loading next scene");
    co_await Runtime::NextFrame();

    Runtime::SceneLoading::LoadSingle(GetWorld(), sceneToLoad);
}

} // namespace Vantor
