#pragma once

#include "corvane/core/Manager.h"
#include "runtime/scene/Ref.h"

#include <memory>

namespace CorvaneEngine
{

/// What the SDK manager asks of the publisher SDK bridge. The bridge lives above the engine layer and installs itself
/// with `SdkManager::SetPublisherBridge`; until then the requests are only logged.
class IPublisherBridge
{
public:
    virtual ~IPublisherBridge() = default;

    virtual void InitSdk() = 0;
    virtual void Login() = 0;
};

/// The engine layer's manager for the publisher SDK (key "SDK_MANAGER"); the game registers its own subclass. Each
/// component of this class that is created becomes `Instance` and asks the bridge to initialise the SDK and then to log
/// in. It takes part in the passes as a plain manager.
class SdkManager : public Manager
{
public:
    /// The name of the scene object that receives the host activity's one-string messages; scripts may change it.
    static inline std::string SDK_CALL_BACK_OBJ_NAME = "SdkManager";

    /// The last component of this class whose load hook ran; none once it has been destroyed.
    static inline Runtime::Ref<SdkManager> Instance;

    /// Replaces the bridge; none restores the one that only logs.
    static void SetPublisherBridge(std::shared_ptr<IPublisherBridge> bridge);
    static IPublisherBridge& PublisherBridge();

protected:
    void OnLoaded() override;
};

} // namespace CorvaneEngine
