#pragma once

#include "services/playfab/PlayFabError.h"
#include "services/playfab/PlayFabModels.h"
#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/HashedString.h"

#include <boost/describe/class.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor
{

/// Checks the back-end session whenever the application regains focus after the framework has finished loading: it
/// runs a test cloud script, and when that fails because the session expired (or the run has lasted longer than a
/// session may), forgets the credentials and dispatches "playFabTokenExpired".
class PlayFabConnectionValidator : public BaseBehaviour
{
public:
    static inline const HashedString MESSAGE_PLAYFAB_TOKEN_EXPIRED{"playFabTokenExpired"};

    std::string cloudScriptMethod = "TestFunction";
    /// Seconds of the frame clock.
    float maxSessionDuration = 86400;
    std::vector<std::int32_t> expiredTokenErrors = {1328, 1336, 1074};

    virtual void ValidateToken();

protected:
    void OnApplicationFocus(bool focused) override;
    virtual void OnTestFailed(const Services::PlayFabError& error);
    virtual void OnTestSuccessful(const Services::ExecuteCloudScriptResult& result);

    BOOST_DESCRIBE_CLASS(PlayFabConnectionValidator, (), (cloudScriptMethod, maxSessionDuration, expiredTokenErrors),
                         (), ())
};

} // namespace Vantor
