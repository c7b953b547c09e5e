#include "native/SampleMailbox.h"

#include "native/EconomySample.h"
#include "runtime/io/Log.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/cloud/PlayFabAuthenticator.h"
#include "vantor/cloud/PlayerCloudDataSystem.h"
#include "vantor/mail/MailSystem.h"
#include "vantor/save/SaveSystem.h"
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

void SampleMailbox::Awake()
{
    // Before the system loader starts the systems, and with them the login.
    using Login = Vantor::CloudAuthenticationSystem;
    Vantor::Messenger::RegisterObserver(Login::MESSAGE_ACCOUNT_CREATED, *this, [this] { m_newAccount = true; });
    Vantor::Messenger::RegisterObserver(Login::MESSAGE_LOGGED_IN, *this,
                                        [this](Vantor::SmartDictionary& parameters) { ReportLogin(parameters); });
}

void SampleMailbox::ReportLogin(Vantor::SmartDictionary& parameters)
{
    const auto login = Vantor::CloudAuthenticationSystem::instance();
    const auto id = login ? login->currentPlayFabID() : std::nullopt;
    if (m_loggedIn || !id)
        return;
    m_loggedIn = true;
    const auto authenticator = parameters.GetValue<Base::Value>(Vantor::CloudAuthenticationSystem::PARAM_AUTHENTICATOR)
                                   .AsObject<Vantor::PlayFabAuthenticator>();
    Runtime::Log::Plain("sample: cloud login: logged in to the cloud back end as " + *id +
                        (authenticator ? " with \"" + authenticator->name() + "\"" : std::string()) +
                        (m_newAccount ? ", a new account made for this device" : ", the account of an earlier run") +
                        "; the save and the mail now reach the cloud");
}

void SampleMailbox::Start()
{
    Vantor::Messenger::RegisterObserver(Vantor::SystemLoader::MESSAGE_SYSTEM_LOADER_FINISHED, *this,
                                        [this] { Report(); });
    // The mail's answer may come after every system has started, on a slow network or a loaded machine.
    Vantor::Messenger::RegisterObserver(Vantor::HashedString(Vantor::MailSystem::MESSAGE_LETTER_ADDED), *this, [this] {
        if (m_loaderFinished)
            ClaimServerLetters();
    });
}

void SampleMailbox::Report()
{
    m_loaderFinished = true;
    const auto support = Vantor::PlayerSupportSystem::instance();
    const auto profile = support ? support->supportProfile() : nullptr;
    Runtime::Log::Plain(std::string("cloud: ") + (profile ? "support profile read" : "no support profile") + "; gems " +
                        Gems());
    ClaimServerLetters();
}

void SampleMailbox::ClaimServerLetters()
{
    const auto mail = Vantor::MailSystem::instance();
    if (!mail)
        return;
    // A copy: a claimed letter leaves the list.
    const auto letters = mail->nonpersistentLetters();
    for (const auto& letter : letters)
        if (const auto remote = std::dynamic_pointer_cast<Vantor::RemoteLetter>(letter))
        {
            // Each letter is claimed once, however often the list is looked at while its claim is on its way.
            if (!m_claiming.insert(remote->guid).second)
                continue;
            remote->Claim([guid = remote->guid](bool claimed) {
                Runtime::Log::Plain("cloud: " + std::string(claimed ? "claimed" : "could not claim") +
                                    " the server letter " + guid + "; gems " + Gems());
                // The back end has let the letter go: until a save holds what it gave, a crash would lose it.
                if (const auto save = Vantor::SaveSystem::instance(); claimed && save && Vantor::SaveSystem::exists())
                    save->Save(Vantor::HashedString("server letter claimed"));
            });
        }
}

} // namespace Sample
