#include "vantor/analytics/CloudAnalyticsObserver.h"

#include "runtime/types/TypeRegistry.h"

#include <array>

namespace Vantor
{

namespace
{

/// The name of an enumerator as the cloud login sends it: an enumerator, its name, or its number.
template <std::size_t N>
std::string EnumeratorName(const SmartDictionary& arguments, std::string_view key,
                           const std::array<std::string_view, N>& names)
{
    const auto found = arguments.Entries().find(HashedString(std::string(key)));
    if (found == arguments.Entries().end() || found->second.IsNone())
        return std::string(names[0]);
    const auto& value = found->second;
    if (const auto enumerator = value.TryAs<Base::EnumValue>())
        return enumerator->name;
    if (value.Is<std::string>())
        return value.Get<std::string>();
    if (const auto number = value.TryAs<std::int64_t>(); number && *number >= 0 && *number < std::int64_t(N))
        return std::string(names[static_cast<std::size_t>(*number)]);
    return value.ToString();
}

/// The authenticator's `name`, or none.
std::optional<std::string> AuthenticatorName(const SmartDictionary& arguments)
{
    const auto found = arguments.Entries().find(HashedString("authenticator"));
    if (found == arguments.Entries().end() || found->second.IsNone())
        return std::nullopt;
    const auto& value = found->second;
    if (value.Is<std::string>())
        return value.Get<std::string>();
    const auto object = value.TryAs<std::shared_ptr<Base::Object>>();
    if (!object || !*object)
        return std::nullopt;
    const auto* type = Runtime::TypeRegistry::Instance().Find(std::type_index(typeid(**object)));
    const auto* field = type ? type->FindField("name") : nullptr;
    if (!field || !field->get)
        return std::nullopt;
    const auto name = field->get(**object);
    if (!name.is_string())
        return std::nullopt;
    return std::string(name.as_string());
}

constexpr std::array<std::string_view, 3> LOGIN_FAILED_RESOLUTIONS{"retry", "retryAny", "playOffline"};
constexpr std::array<std::string_view, 3> CLOUD_CONFLICT_RESOLUTIONS{"useLocal", "useRemote", "abort"};

} // namespace

void CloudAnalyticsObserver::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<CloudAnalyticsObserver, BaseBehaviour>("Vantor");
}

void CloudAnalyticsObserver::Start()
{
    const auto listen = [this](const HashedString& name, void (CloudAnalyticsObserver::*handler)(SmartDictionary&)) {
        Messenger::RegisterObserver(name, *this,
                                    MessageListenerWithParameters([this, handler](SmartDictionary& parameters) {
                                        (this->*handler)(parameters);
                                    }));
    };
    listen(MESSAGE_LOGIN_FAILURE_RESOLVED, &CloudAnalyticsObserver::OnCloudLoginFailResolved);
    listen(MESSAGE_ACCOUNT_CREATED, &CloudAnalyticsObserver::OnCloudAuthenticationNewAccount);
    listen(MESSAGE_LINKED, &CloudAnalyticsObserver::OnCloudAuthenticationLinked);
    listen(MESSAGE_UNLINKED, &CloudAnalyticsObserver::OnCloudAuthenticationUnlinked);
    listen(MESSAGE_CLOUD_CONFLICT_RESOLVED, &CloudAnalyticsObserver::OnCloudConflictResolved);
    listen(MESSAGE_ID_CHANGED, &CloudAnalyticsObserver::OnCloudUserIDChanged);
}

void CloudAnalyticsObserver::OnCloudLoginFailResolved(SmartDictionary& arguments)
{
    SendCustomEvent(std::string(EVENT_CLOUD_LOGIN_FAIL_RESOLVED),
                    Body({{std::string(PARAM_CLOUD_LOGIN_FAIL_RESOLUTION),
                           EnumeratorName(arguments, "resolution", LOGIN_FAILED_RESOLUTIONS)}}));
}

void CloudAnalyticsObserver::OnCloudAuthenticationNewAccount(SmartDictionary& arguments)
{
    OnCloudAuthenticationEvent(arguments, AUTH_EVENT_NEW_ACCOUNT);
}

void CloudAnalyticsObserver::OnCloudAuthenticationLinked(SmartDictionary& arguments)
{
    OnCloudAuthenticationEvent(arguments, AUTH_EVENT_LINK_ACCOUNT);
}

void CloudAnalyticsObserver::OnCloudAuthenticationUnlinked(SmartDictionary& arguments)
{
    OnCloudAuthenticationEvent(arguments, AUTH_EVENT_UNLINK_ACCOUNT);
}

void CloudAnalyticsObserver::OnCloudAuthenticationEvent(SmartDictionary& arguments, std::string_view kind)
{
    SendCustomEvent(std::string(EVENT_CLOUD_SAVE_CONNECT_ACTION),
                    Body({{std::string(PARAM_CLOUD_CONNECT_PLATFORM), AuthenticatorName(arguments).value_or(std::string(
                                                                          AnalyticsObserverManager::ANALYTIC_UNKNOWN))},
                          {std::string(PARAM_CLOUD_CONNECT_ACTION), std::string(kind)}}));
}

void CloudAnalyticsObserver::OnCloudConflictResolved(SmartDictionary& arguments)
{
    SendCustomEvent(std::string(EVENT_CLOUD_SAVE_RESOLVED),
                    Body({{std::string(PARAM_CLOUD_SAVE_RESOLVE_REASON),
                           EnumeratorName(arguments, "resolution", CLOUD_CONFLICT_RESOLUTIONS)}}));
}

void CloudAnalyticsObserver::OnCloudUserIDChanged(SmartDictionary& arguments)
{
    const bool isNew = arguments.GetValue<bool>("isNew", false);
    SendCustomEvent(
        std::string(EVENT_CLOUD_USER_ID_CHANGED),
        Body({{std::string(PARAM_PREVIOUS_CLOUD_USER_ID), arguments.GetValue<std::string>("previousID", "")},
              {std::string(PARAM_CLOUD_USER_ID_CHANGE_REASON),
               std::string(isNew ? ID_CHANGE_REASON_NEW_USER : ID_CHANGE_REASON_RETURNING_USER)}}));
}

} // namespace Vantor
