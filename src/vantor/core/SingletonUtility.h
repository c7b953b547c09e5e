#pragma once

#include "base/Object.h"
#include "vantor/core/IDisposable.h"

#include <memory>
#include <vector>

namespace Vantor
{

/// Every singleton of the framework, scene component or plain object, held weakly in registration order so that the
/// framework reset can drop the ones that are gone.
class SingletonUtility
{
public:
    /// `singleton` must be owned by a `std::shared_ptr`.
    static void RegisterSingleton(Base::Object& singleton);
    /// Takes out every entry that still exists and is this very object.
    static void RemoveSingleton(const Base::Object& singleton);
    /// Takes out the entries whose object is gone from memory or has been destroyed.
    static void RemoveDeadSingletons();
    /// Empties the registry, then disposes of every singleton that still exists.
    static void DisposeSingletons();

    /// The singletons still in memory, in registration order.
    static std::vector<std::shared_ptr<Base::Object>> Singletons();
};

} // namespace Vantor
