#pragma once

#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"

namespace Sample
{

/// Once every system has started, claims the letters that came from the back end and tells the player what the
/// cloud brought: one plain line "cloud: ..." for the support profile, and one for each server letter claimed.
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

    bool m_newAccount = false;
    bool m_loggedIn = false;
};

} // namespace Sample
