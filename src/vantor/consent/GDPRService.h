#pragma once

#include "base/Event.h"
#include "base/Object.h"

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Vantor
{

struct GDPREventArgs
{};

/// The consent settings, made in the scene data, and the player's two stored answers: whether the data-privacy terms
/// were accepted, and whether the player asked to be forgotten. Each answer is 1 or 0 in the player preferences,
/// written to disk as soon as it is given; the copies in memory start false and fill from the preferences on first
/// read.
class GDPRService : public Base::Object
{
public:
    static constexpr std::string_view ASKED_TO_FORGET_KEY = "ask_to_forget";
    static constexpr std::string_view CONSENT_KEY = "consent_key";

    /// Raises `FormatError` for a field it does not know.
    static std::shared_ptr<GDPRService> FromJson(const boost::json::value& json);
    boost::json::value ToJson() const;

    bool IsAskedToForget();
    bool IsConsentAccepted();
    /// Stores the answer, then tells `OnAskToForgetValueChanged` whatever it is.
    void AskedToBeForgoten(bool value);
    void AcceptConsent();

    void OpenTermOfServiceLink() const;
    void OpenPrivacyPolicyLink() const;

    Base::Event<GDPRService&, const GDPREventArgs&> OnAskToForgetValueChanged;

    // Set in the scene data.
    bool checkGDPRAtStart = false;
    std::string urlToPrivacyPolicy;
    std::string urlToTermOfService;

private:
    static bool ReadAnswer(std::string_view key, bool& copy);
    static void StoreAnswer(std::string_view key, bool value);
    static void OpenLink(const std::string& url);

    bool _isAskedToForget = false;
    bool _isConsentAccepted = false;

    BOOST_DESCRIBE_CLASS(GDPRService, (), (checkGDPRAtStart, urlToPrivacyPolicy, urlToTermOfService), (), ())
};

} // namespace Vantor
