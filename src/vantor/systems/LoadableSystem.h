#pragma once

#include "base/Event.h"

#include <boost/describe/enum.hpp>

#include <string>

namespace Vantor
{

enum class SystemStatus
{
    /// Not registered with the loader: what a status query answers for a type that no registered system has.
    invalid = 0,
    /// Registered, waiting for its dependencies; where every system begins.
    waitingForDependencies = 1,
    /// Its dependencies are met; queued for its start.
    waitingToInitialize = 2,
    /// Started, and has not yet reported how that went.
    initializing = 3,
    ready = 4,
    /// Its start failed, or one of its dependencies did.
    failed = 5,
};
BOOST_DESCRIBE_ENUM(SystemStatus, invalid, waitingForDependencies, waitingToInitialize, initializing, ready, failed)

/// "ready", "failed", ...
std::string ToString(SystemStatus status);

class ILoadableSystem;

/// The system and its new status.
using LoadableSystemStatusChanged = Base::Event<ILoadableSystem&, SystemStatus>;

/// A framework system that the system loader starts. Implementations are shared objects (scene components, mostly).
class ILoadableSystem
{
public:
    virtual ~ILoadableSystem() = default;

    virtual LoadableSystemStatusChanged& onSystemStatusChanged() = 0;
    virtual SystemStatus systemStatus() const = 0;
    /// Storing a different status raises `onSystemStatusChanged`; storing the same one does nothing.
    virtual void SetSystemStatus(SystemStatus status) = 0;
    /// The system's start, called once by the loader. It ends with the status set to ready or failed, before it
    /// returns or later.
    virtual void InitializeSystem() = 0;
};

/// A system that declares its dependencies and registers itself with the current loader.
class ILoadableSystemWithDependencies : public ILoadableSystem
{
public:
    /// Builds the dependency observer and registers with the current loader. Systems call it on their first frame;
    /// a new loader calls it again for the waiting systems of an earlier one.
    virtual void PrepareSystemForLoader() = 0;
};

} // namespace Vantor
