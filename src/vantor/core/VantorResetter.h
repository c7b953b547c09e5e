#pragma once

#include "runtime/routines/Routine.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/core/OperationLock.h"
#include "vantor/messaging/HashedString.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Vantor
{

/// Marks its scene object for destruction by the framework reset.
class DestroyOnVantorReset : public BaseBehaviour
{};

/// Takes the framework back to a clean state without ending the process, starting on its first frame: after `delay`
/// seconds of game time and once `resetLock` is free, it announces the reset, destroys the objects marked for it,
/// empties the framework's process-wide registries and loads `sceneToLoad` in place of every loaded scene. Its steps
/// are a frame apart at least.
class VantorResetter : public BaseBehaviour
{
public:
    static inline const HashedString MESSAGE_STARTING_RESET{"startingVantorReset"};

    /// While it holds any name, the reset waits. Holders add their name before work that a reset must not cut short.
    static OperationLock& resetLock();

    // Set in scene data.
    std::string sceneToLoad;
    float delay = 1.0f;

protected:
    void Start() override;

private:
    Runtime::Routine Reset();

    BOOST_DESCRIBE_CLASS(VantorResetter, (), (sceneToLoad, delay), (), ())
};

} // namespace Vantor
