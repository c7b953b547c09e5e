#pragma once

#include "base/DateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace Vantor
{

/// Called once when a time request ends, with the provider's time then (none when it found none).
using TimeRequestCallback = std::function<void(std::optional<Base::DateTime> currentTime)>;

/// A source of the current time that the player cannot move by setting the device clock (the device's own clock is
/// one too, for games that trust it). Every time it reports is UTC.
class ITimeProvider
{
public:
    virtual ~ITimeProvider() = default;

    /// The key under which the time system keeps it.
    virtual std::string name() const = 0;
    /// The trusted time now, or none while the provider has none.
    virtual std::optional<Base::DateTime> currentTime() const = 0;
    /// Drops what the provider knows, so that `currentTime` reads none until the next request; providers without a
    /// memory do nothing.
    virtual void ForgetTime() = 0;
    /// Obtains the time and then calls `callback` (which may be empty) once with `currentTime`.
    virtual void RequestTime(TimeRequestCallback callback) = 0;
};

/// The device clock, always known.
class DeviceTimeProvider : public ITimeProvider
{
public:
    std::string name() const override { return "Device"; }
    std::optional<Base::DateTime> currentTime() const override;
    void ForgetTime() override {}
    void RequestTime(TimeRequestCallback callback) override;
};

/// A time that code sets, for tests and tools; the framework never registers it.
class FixedTimeProvider : public ITimeProvider
{
public:
    std::string name() const override { return "Fixed"; }
    std::optional<Base::DateTime> currentTime() const override { return fixedTime; }
    void ForgetTime() override {}
    void RequestTime(TimeRequestCallback callback) override;

    std::optional<Base::DateTime> fixedTime;
};

} // namespace Vantor
