/*
 * Keeps one process-wide list of weak references, so being registered never keeps a singleton
 * alive. Entries leave by identity, by a sweep for dead ones, or all at once on disposal.
 */
#include "vantor/core/SingletonUtility.h"

#include "base/Errors.h"

#include <algorithm>
#include <utility>

namespace Vantor
{

namespace
{

std::vector<std::weak_ptr<Base::Object>>& Registry()
{
    static std::vector<std::weak_ptr<Base::Object>> singletons;
    return singletons;
}

} // namespace

void SingletonUtility::RegisterSingleton(Base::Object& singleton)
{
    auto weak = singleton.weak_from_this();
    // An object that no shared pointer owns, such as one on the stack or still in its constructor,
    // has nothing to refer to weakly.
    if (weak.expired())
        throw Base::ArgumentError("A singleton must be a shared object: " + Base::ClassName(typeid(singleton)));
    Registry().push_back(std::move(weak));
}

void SingletonUtility::RemoveSingleton(const Base::Object& singleton)
{
    std::erase_if(Registry(), [&](const auto& weak) {
        // Expired entries are kept here; RemoveDeadSingletons sweeps them.
        const auto held = weak.lock();
        return held && held.get() == &singleton;
    });
}

void SingletonUtility::RemoveDeadSingletons()
{
    // A destroyed scene component reads as not alive; a plain object stays alive until it goes from memory.
    std::erase_if(Registry(), [](const auto& weak) {
        const auto held = weak.lock();
        return !held || !held->IsAlive();
    });
}

void SingletonUtility::DisposeSingletons()
{
    // The list is taken out first because Dispose may call RemoveSingleton, which would otherwise
    // erase from the vector being walked.
    const auto singletons = std::exchange(Registry(), {});
    for (const auto& weak : singletons)
        if (const auto held = weak.lock())
            if (auto* disposable = dynamic_cast<IDisposable*>(held.get()))
                disposable->Dispose();
}

std::vector<std::shared_ptr<Base::Object>> SingletonUtility::Singletons()
{
    std::vector<std::shared_ptr<Base::Object>> held;
    for (const auto& weak : Registry())
        if (auto object = weak.lock())
            held.push_back(std::move(object));
    return held;
}

} // namespace Vantor
