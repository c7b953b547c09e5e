#pragma once

#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"

#include <set>
#include <string>

namespace Sample
{

/// Once every system has started, claims the letters that came from the back end, and those that come later, and
/// tells the player what the cloud brought: one plain line "cloud: ..." for the support profile, and one for each
/// server letter claimed.
/// Listed after the support givers in the scene, so that it speaks after they have run. Before that, it tells the
/// player which account the cloud login reached: one line "sample: cloud login: ...".
class SampleMailbox : public Vantor::BaseBehaviour, public Vantor::IMessageObserver
{
protected:
    void Awake() override;
    void Start() override;

private:
    void ReportLogin(Vantor::SmartDictionary& parameters);
    void Report();
    void ClaimServerLetters();

    bool m_newAccount = false;
    bool m_loggedIn = false;
    bool m_loaderFinished = false;
    std::set<std::string> m_claiming;
};

} // namespace Sample
