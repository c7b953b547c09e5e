#pragma once

#include "base/Value.h"
#include "vantor/messaging/HashedString.h"

#include <functional>
#include <memory>

namespace Vantor
{

/// What the save system reads of the player-support profile, which sits above it: one named property, and the call
/// that uses it up.
class ISaveSupportProfile
{
public:
    virtual ~ISaveSupportProfile() = default;

    /// None when the profile lacks the property.
    virtual Base::Value GetProperty(const HashedString& name) const = 0;
    /// Removes the property, so that it acts once.
    virtual void ConsumeProperty(const HashedString& name) = 0;
};

/// Filled in by the player-support system when it exists: the profile that it downloaded, or none.
struct SaveSupportLink
{
    std::function<std::shared_ptr<ISaveSupportProfile>()> currentProfile;

    static SaveSupportLink& Get();
};

} // namespace Vantor
