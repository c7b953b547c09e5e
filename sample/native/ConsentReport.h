#pragma once

#include "base/Event.h"
#include "vantor/core/BaseBehaviour.h"

namespace Sample
{

/// Tells the player what the consent pop-up asks when it appears, and when the consent is given, so that a headless
/// run shows the framework waiting for the player's answer: "consent: ..." lines.
class ConsentReport : public Vantor::BaseBehaviour
{
protected:
    void Start() override;
    void Update() override;

private:
    bool m_shown = false;
    Base::Connection m_status;
};

} // namespace Sample
