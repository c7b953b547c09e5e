#pragma once

#include "corvane/core/Manager.h"

namespace CorvaneEngine
{

/// The device manager (key "DEVICE_MANAGER"). Nothing in the host queues device events: Lua raises them through
/// `AddEvent` or a message, and each reaches "CE.DeviceHandler.OnDeviceLinked" with its event id and data.
class DeviceManager : public Manager
{
public:
    /// The base `Initialize`, then the device command.
    bool Initialize(const std::shared_ptr<CorvaneEngine::Facade>& facade) override;
    /// Removes the device command, then the base `Cleanup`.
    void Cleanup() override;

    virtual bool OpenCamera() = 0;
    virtual bool OpenAlbum() = 0;

    void OnEventNotify(const std::string& eventID, const Base::Value& data) override;
};

} // namespace CorvaneEngine
