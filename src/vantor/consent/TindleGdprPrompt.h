#pragma once

#include "base/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "vantor/text/Localizer.h"
#include "vantor/ui/AnyTextLabel.h"

#include <boost/describe/class.hpp>
#include <glm/vec4.hpp>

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
/// itself. A label whose object is missing stays empty. While it is shown it keeps the canvas scaler on its object
/// matching the height on screens at least as wide as the scaler's reference, and the width on taller ones.
class TindleGdprPrompt : public Runtime::Component
{
public:
    static void RegisterType();

    /// Closes the pop-up, then accepts on the live consent system; without one nothing is stored.
    void AcceptConsent();

    const std::shared_ptr<Localizer>& localizer() const { return _localizer; }

    /// The scaler's reference width over its reference height; 0 without a scaler.
    float referenceAspectRatio() const;
    /// Sets the scaler to match width or height, weighed by the canvas's shape.
    void RefreshCanvasScaling();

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

    /// The scaler's weight on screens at least as wide as its reference, and on taller ones (0 matches the width, 1
    /// the height).
    float wideMatchWidthHeight = 1;
    float tallMatchWidthHeight = 0;

    /// The canvas and the canvas scaler on the pop-up's object, found when it starts.
    std::weak_ptr<Runtime::Canvas> canvas;
    std::weak_ptr<Runtime::CanvasScaler> scaler;

protected:
    void Start() override;
    /// Refreshes the scaling whenever the canvas's pixel area has changed since the last frame.
    void Update() override;

private:
    void LoadLanguage(const std::string& locale);

    std::shared_ptr<Localizer> _localizer;
    /// The canvas's pixel area (x, y, width, height) at the last check.
    glm::vec4 _lastScreenRect{0.0f};
    Base::Connection m_clicks;

    BOOST_DESCRIBE_CLASS(TindleGdprPrompt, (),
                         (localeAssetPath, availableLanguages, acceptButton, headerLabelPath, bodyLabelPath,
                          acceptLabelPath, wideMatchWidthHeight, tallMatchWidthHeight),
                         (), ())
};

} // namespace Vantor
