#include "native/SampleMailbox.h"

#include "native/EconomySample.h"
#include "runtime/io/Log.h"
#include "vantor/cloud/PlayerCloudDataSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/support/PlayerSupportSystem.h"
#include "vantor/systems/SystemLoader.h"

namespace Sample
{

namespace
{

std::string Gems()
{
    const auto owner = SampleWallet::instance();
    return owner ? std::to_string(static_cast<long long>(owner->wallet->Get("gem"))) : std::string("?");
}

} // namespace

void SampleMailbox::Start()
{
    Vantor::Messenger::RegisterObserver(Vantor::SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, *this,
                                        [this] { Report(); });
}

void SampleMailbox::Report()
{
    const auto support = Vantor::PlayerSupportSystem::instance();
    const auto profile = support ? support->supportProfile() : nullptr;
    Runtime::Log::Plain(std::string("cloud: ") + (profile ? "support profile read" : "no support profile") + "; gems " +
                        Gems());

    const auto mail = Vantor::MailSystem::instance();
    if (!mail)
        return;
    // A copy: a claimed letter leaves the list.
    const auto letters = mail->nonpersistentLetters();
    for (const auto& letter : letters)
        if (const auto remote = std::dynamic_pointer_cast<Vantor::RemoteLetter>(letter))
            remote->Claim([guid = remote->guid](bool claimed) {
                Runtime::Log::Plain("cloud: " + std::string(claimed ? "claimed" : "could not claim") +
                                    " the server letter " + guid + "; gems " + Gems());
            });
}

} // namespace Sample
