#pragma once

#include "vantor/messaging/SmartDictionary.h"
#include "vantor/systems/BehaviourSystem.h"

#include <boost/describe/class.hpp>

#include <optional>
#include <string>

namespace Vantor
{

/// The attribution system, kept switched off: it never starts the Singular SDK, registers no consumer and passes
/// no user id on; it says so and reports ready.
class SingularApi : public BehaviourSystemWithExplicitDependencies<SingularApi>
{
public:
    static void RegisterType();

    void InitializeSystem() override;
    /// Passes the user id to the SDK when the identity of `vantorIdentityKey` changed. Nothing subscribes it.
    virtual void OnIdentityChanged(SmartDictionary& parameters);

    /// None while the key is empty or no id of that kind exists.
    std::optional<std::string> userID() const;

    // Set in scene data.
    bool enabledOnDevelopment = false;
    std::string vantorIdentityKey = "cloudUserID";
    bool isCustomEventConsumer = false;
    bool isRevenueEventConsumer = true;

    BOOST_DESCRIBE_CLASS(SingularApi, (),
                         (enabledOnDevelopment, vantorIdentityKey, isCustomEventConsumer, isRevenueEventConsumer), (),
                         ())
};

} // namespace Vantor
