#pragma once

#include "vantor/core/BaseBehaviour.h"
#include "vantor/messaging/Messenger.h"

namespace Sample
{

/// Once every system has started, claims the letters that came from the back end and tells the player what the
/// cloud brought: one plain line "cloud: ..." for the support profile, and one for each server letter claimed.
/// Listed after the support givers in the scene, so that it speaks after they have run.
class SampleMailbox : public Vantor::BaseBehaviour, public Vantor::IMessageObserver
{
protected:
    void Start() override;

private:
    void Report();
};

} // namespace Sample
