/*
 * Reports the player's consent in two steps that meet in m_asked and m_accept. Update looks for
 * the pop-up each frame and copies its texts once, while the handler connected in Start waits for
 * the system to become ready and prints them. An m_asked that is still empty at that moment is
 * told as consent given on an earlier start.
 */
#include "native/ConsentReport.h"

#include "base/Object.h"
#include "runtime/io/Log.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "vantor/consent/GDPRSystem.h"
#include "vantor/consent/TindleGdprPrompt.h"

namespace Sample
{

void ConsentReport::Start()
{
    const auto system = Vantor::GDPRSystem::instance();
    if (!system)
        return;
    if (Vantor::GDPRSystem::IsTheGameBlocked())
        Runtime::Log::Plain("consent: the player asked to be forgotten; the game stays blocked");
    m_status = system->onSystemStatusChanged().Connect(
        Base::WhileAlive(*this, [this](Vantor::ILoadableSystem&, Vantor::SystemStatus status) {
            if (status != Vantor::SystemStatus::ready)
                return;
            Runtime::Log::Plain(m_asked.empty()
                                    ? std::string("sample: consent: given on an earlier start, so no pop-up; the "
                                                  "framework goes on loading")
                                    : "sample: consent: the pop-up asked \"" + m_asked + "\", the player pressed \"" +
                                          m_accept + "\", and the framework goes on loading");
        }));
}

void ConsentReport::Update()
{
    if (m_shown)
        return;
    const auto* popup = GetWorld().Find("GDPRConsent(Clone)");
    const auto prompt = popup ? popup->GetComponent<Vantor::TindleGdprPrompt>() : nullptr;
    // Made in its first frame, the pop-up fills its labels when it starts.
    if (!prompt || !prompt->localizer())
        return;
    // Set only after the localizer check, so a frame that comes too early is tried again. Set
    // sooner, it would leave m_asked empty.
    m_shown = true;
    m_asked = prompt->headerLabel.text().value_or("");
    m_accept = prompt->acceptButton;
}

} // namespace Sample
