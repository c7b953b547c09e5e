#pragma once

#include "corvane/core/Manager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace CorvaneEngine
{

class IExecute
{
public:
    virtual ~IExecute() = default;
    virtual void Execute() = 0;
    virtual void LateExecute() = 0;
};

/// The per-frame task handlers and the download queue's per-frame step (key "TASK_MANAGER").
///
/// Handlers are never added: `AddTaskHandler` and `RemoveTaskHandler` do nothing, as the scripts have always seen, so
/// the list stays empty and the frame's work is the download step.
class TaskManager : public Manager
{
public:
    using DownloadPump = std::function<void()>;

    /// The base `Initialize`, then the empty handler list.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    /// The base `Cleanup`, then the list goes.
    void Cleanup() override;

    /// The event drain, each handler's `Execute`, then the download step, every frame.
    void Execute() override;
    /// Each handler's `LateExecute`.
    void LateExecute() override;

    void AddTaskHandler(const std::shared_ptr<IExecute>& /*handler*/) {}
    void RemoveTaskHandler(const std::shared_ptr<IExecute>& /*handler*/) {}

    /// The download queue hands its per-frame step in here; none leaves the step out.
    static void SetDownloadPump(DownloadPump pump);

private:
    std::optional<std::vector<std::shared_ptr<IExecute>>> m_taskHandlerList;
};

} // namespace CorvaneEngine
