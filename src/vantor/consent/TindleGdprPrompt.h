#pragma once

#include "base/Event.h"
#include "runtime/scene/Component.h"
#include "vantor/text/Localizer.h"
#include "vantor/ui/AnyTextLabel.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Vantor
{

struct AvailableLanguage
{
    std::string locale;
    /// The system language by its English name.
    std::string engineLanguage;
};
BOOST_DESCRIBE_STRUCT(AvailableLanguage, (), (locale, engineLanguage))

/// The consent pop-up: its three labels show the texts of the packed translation file "GDPR/<locale>" (always
/// "en-US", whatever the device's language), and it accepts the consent when its accept button is clicked, closing
/// itself. A label whose object is missing stays empty.
class TindleGdprPrompt : public Runtime::Component
{
public:
    static void RegisterType();

    /// Closes the pop-up, then accepts on the live consent system; without one nothing is stored.
    void AcceptConsent();

    const std::shared_ptr<Localizer>& localizer() const { return _localizer; }

    // Set in the scene data.
    std::string localeAssetPath = "GDPR/{0}";
    std::vector<AvailableLanguage> availableLanguages{
        {"en-US", "English"}, {"de-DE", "German"},     {"fr-FR", "French"}, {"es-ES", "Spanish"},
        {"it-IT", "Italian"}, {"pt-BR", "Portuguese"}, {"ru", "Russian"}};
    /// The name under which the pop-up's accept button is shown.
    std::string acceptButton = "accept";

    /// The paths, below the pop-up, of the three labels' objects.
    std::string headerLabelPath = "Header";
    std::string bodyLabelPath = "Body";
    std::string acceptLabelPath = "Accept";

    AnyTextLabel headerLabel;
    AnyTextLabel bodyLabel;
    AnyTextLabel acceptLabel;

protected:
    void Start() override;

private:
    void LoadLanguage(const std::string& locale);

    std::shared_ptr<Localizer> _localizer;
    Base::Connection m_clicks;

    BOOST_DESCRIBE_CLASS(TindleGdprPrompt, (),
                         (localeAssetPath, availableLanguages, acceptButton, headerLabelPath, bodyLabelPath,
                          acceptLabelPath),
                         (), ())
};

} // namespace Vantor
