#pragma once

#include "corvane/core/Facade.h"

#include <memory>
#include <mutex>

namespace Game
{

/// The game's facade: the sixteen managers on "MAIN_CONTROLLER", registered in the game's order and removed in its
/// own. One per process, made on first use.
class SimpleFacade : public CorvaneEngine::Facade
{
public:
    /// The facade, made and initialised on first use; none when its initialisation failed.
    static std::shared_ptr<SimpleFacade> Instance();
    /// Removes the managers and cleans the facade up, when there is one.
    static void Destroy();

    /// Queues the restart of the controller on the main thread and returns; it runs in the thread manager's next drain.
    void Restartup() override;
    /// Shuts the scene controller's engine down and starts it again.
    void RawRestarup();

protected:
    bool Initialize() override;
    void Cleanup() override;

private:
    static inline std::shared_ptr<SimpleFacade> m_instance;
    static inline std::mutex m_locked;
};

} // namespace Game
