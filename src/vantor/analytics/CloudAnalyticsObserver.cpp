/*
 * Turns the messages of the cloud login system into custom analytics events. Start subscribes one
 * handler to each message; a handler reads its arguments from the message's dictionary, builds a
 * body and passes it to SendCustomEvent. The three account messages share one event and differ in
 * its action text. Most arguments are read with a default, so a message that lacks one is still
 * reported.
 */
#include "vantor/analytics/CloudAnalyticsObserver.h"

#include "runtime/types/TypeRegistry.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/cloud/ICloudConflictResolver.h"
#include "vantor/cloud/PlayFabAuthenticator.h"

namespace Vantor
{

namespace
{

/// The enumerator's name, as a log would show it.
template <class T>
std::string NameOf(T value)
{
    // The text comes from the enumerator itself, so renaming an enumerator changes what is
    // reported.
    return EnumToValue(value).template As<Base::EnumValue>().name;
}

} // namespace

void CloudAnalyticsObserver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<CloudAnalyticsObserver, BaseBehaviour>("Vantor");
}

void CloudAnalyticsObserver::Start()
{
    // Subscribes a handler through a member pointer. The handlers are virtual, so the call reaches
    // an override in a derived class. The listener holds a plain this, so the registration must
    // not outlive the observer.
    const auto listen = [this](const HashedString& name, void (CloudAnalyticsObserver::*handler)(SmartDictionary&)) {
        Messenger::RegisterObserver(name, *this,
                                    MessageListenerWithParameters([this, handler](SmartDictionary& parameters) {
                                        (this->*handler)(parameters);
                                    }));
    };
    using Login = CloudAuthenticationSystem;
    listen(Login::MESSAGE_LOGIN_FAILURE_RESOLVED, &CloudAnalyticsObserver::OnCloudLoginFailResolved);
    listen(Login::MESSAGE_ACCOUNT_CREATED, &CloudAnalyticsObserver::OnCloudAuthenticationNewAccount);
    listen(Login::MESSAGE_LINKED, &CloudAnalyticsObserver::OnCloudAuthenticationLinked);
    listen(Login::MESSAGE_UNLINKED, &CloudAnalyticsObserver::OnCloudAuthenticationUnlinked);
    listen(Login::MESSAGE_CLOUD_CONFLICT_RESOLVED, &CloudAnalyticsObserver::OnCloudConflictResolved);
    listen(Login::MESSAGE_ID_CHANGED, &CloudAnalyticsObserver::OnCloudUserIDChanged);
}

void CloudAnalyticsObserver::OnCloudLoginFailResolved(SmartDictionary& arguments)
{
    // A message without a resolution is reported as retry.
    SendCustomEvent(std::string(EVENT_CLOUD_LOGIN_FAIL_RESOLVED),
                    Body({{std::string(PARAM_CLOUD_LOGIN_FAIL_RESOLUTION),
                           NameOf(arguments.GetValue<LoginFailedResolution>(CloudAuthenticationSystem::PARAM_RESOLUTION,
                                                                            LoginFailedResolution::retry))}}));
}

void CloudAnalyticsObserver::OnCloudAuthenticationNewAccount(SmartDictionary& arguments)
{
    OnCloudAuthenticationEvent(arguments, AUTH_EVENT_NEW_ACCOUNT);
}

void CloudAnalyticsObserver::OnCloudAuthenticationLinked(SmartDictionary& arguments)
{
    // Linking, for example, goes out as cloudSaveConnectAction with cloud_connect_action set to
    // linkAccount.
    OnCloudAuthenticationEvent(arguments, AUTH_EVENT_LINK_ACCOUNT);
}

void CloudAnalyticsObserver::OnCloudAuthenticationUnlinked(SmartDictionary& arguments)
{
    OnCloudAuthenticationEvent(arguments, AUTH_EVENT_UNLINK_ACCOUNT);
}

void CloudAnalyticsObserver::OnCloudAuthenticationEvent(SmartDictionary& arguments, std::string_view kind)
{
    // The authenticator travels as a Base::Object, so the cast looks for its IAuthenticationSource
    // side. A null object, or one without that interface, gives null, and the platform is then
    // reported as unknown while the event is still sent.
    const auto authenticator = std::dynamic_pointer_cast<IAuthenticationSource>(
        arguments.GetValue<std::shared_ptr<Base::Object>>(CloudAuthenticationSystem::PARAM_AUTHENTICATOR));
    SendCustomEvent(
        std::string(EVENT_CLOUD_SAVE_CONNECT_ACTION),
        Body({{std::string(PARAM_CLOUD_CONNECT_PLATFORM),
               authenticator ? authenticator->name() : std::string(AnalyticsObserverManager::ANALYTIC_UNKNOWN)},
              {std::string(PARAM_CLOUD_CONNECT_ACTION), std::string(kind)}}));
}

void CloudAnalyticsObserver::OnCloudConflictResolved(SmartDictionary& arguments)
{
    // A message without a resolution is reported as useLocal.
    SendCustomEvent(std::string(EVENT_CLOUD_SAVE_RESOLVED),
                    Body({{std::string(PARAM_CLOUD_SAVE_RESOLVE_REASON),
                           NameOf(arguments.GetValue<CloudConflictResolution>(
                               CloudAuthenticationSystem::PARAM_RESOLUTION, CloudConflictResolution::useLocal))}}));
}

void CloudAnalyticsObserver::OnCloudUserIDChanged(SmartDictionary& arguments)
{
    // A message without the flag counts as a returning user, so the reason is then returnID; a
    // missing previous id goes out as an empty text.
    const bool isNew = arguments.GetValue<bool>(CloudAuthenticationSystem::PARAM_IS_NEW, false);
    SendCustomEvent(std::string(EVENT_CLOUD_USER_ID_CHANGED),
                    Body({{std::string(PARAM_PREVIOUS_CLOUD_USER_ID),
                           arguments.GetValue<std::string>(CloudAuthenticationSystem::PARAM_PREVIOUS_ID, "")},
                          {std::string(PARAM_CLOUD_USER_ID_CHANGE_REASON),
                           std::string(isNew ? ID_CHANGE_REASON_NEW_USER : ID_CHANGE_REASON_RETURNING_USER)}}));
}

} // namespace Vantor
