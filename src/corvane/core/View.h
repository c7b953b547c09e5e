#pragma once

#include "runtime/scene/Component.h"

namespace CorvaneEngine
{

/// Scene data only: writes "View " and the name of each of its lifecycle moments to the engine's plain log.
class View : public Runtime::Component
{
protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace CorvaneEngine
