#pragma once

#include "runtime/scene/Component.h"

#include <memory>

namespace Runtime
{
class RectTransform;
}

namespace Vantor
{

/// The base of the framework's scene components. When one is destroyed it leaves every process-wide registry it may
/// have joined (the message bus, the advertisement registry, the analytics consumers), so that no registry keeps a
/// destroyed component. A subclass that replaces `OnDestroy` calls this one.
class BaseBehaviour : public Runtime::Component
{
public:
    /// The object's UI rect when it is laid out as UI, otherwise none.
    std::shared_ptr<Runtime::RectTransform> rectTransform() const;
    /// Stops the routine when there is one, and forgets it.
    void StopRoutineIfNotNull(Runtime::RoutineHandle& routine);

protected:
    void OnDestroy() override;
};

} // namespace Vantor
