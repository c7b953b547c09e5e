#pragma once

#include "base/Event.h"
#include "vantor/core/BaseBehaviour.h"

#include <string>

namespace Sample
{

/// Tells the player, once the consent is given, what the consent pop-up asked and what the player answered (or that
/// an earlier start was given it), so that a headless run shows the framework waiting for the player's answer: one
/// line "sample: consent: ...", and one "consent: ..." when the player asked to be forgotten.
class ConsentReport : public Vantor::BaseBehaviour
{
protected:
    void Start() override;
    void Update() override;

private:
    bool m_shown = false;
    std::string m_asked;
    std::string m_accept;
    Base::Connection m_status;
};

} // namespace Sample
