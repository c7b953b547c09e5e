#pragma once

#include "runtime/scene/Component.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Services
{

/// Stand-in of the Singular SDK's component: the user id it is given is recorded as a call of the SDK "singular".
/// Nothing in the client starts it.
class SingularSDK : public Runtime::Component
{
public:
    static void SetCustomUserId(const std::string& customUserId);

    /// Whether the SDK would start itself when its object is created.
    bool InitializeOnAwake = true;
    BOOST_DESCRIBE_CLASS(SingularSDK, (Runtime::Component), (InitializeOnAwake), (), ())
};

} // namespace Services
