#pragma once

#include "vantor/messaging/Messenger.h"
#include "vantor/systems/BehaviourSystem.h"
#include "vantor/text/Localizer.h"

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor
{

class IAssetLoaderWithOverlays;

/// One language that the game ships: the device's system language by the name the device gives it ("German") and
/// the locale of its language file ("de-DE").
struct AvailableLanguage
{
    std::string language;
    std::string locale;
};
BOOST_DESCRIBE_STRUCT(AvailableLanguage, (), (language, locale))

/// Picks the player's language at start and loads it into the process-wide localizer: the locale stored at the last
/// load, else the device's language, else the fallback. A language is its file at `localeAssetPath` ("{0}" the
/// locale) and the overlays that the asset loader lists for it, read as "key=value" lines. The language loads again
/// whenever new assets arrive ("assetsDownloadedOrUpdated"). Ready once a language loaded, failed when none could;
/// the localizer then answers "*key*" for every key.
class LocalizationSystem : public BehaviourSystem<LocalizationSystem>, public IMessageObserver
{
public:
    static constexpr std::string_view USER_SELECTED_LOCALE_KEY = "localizationSystem:UserSelectedLocale";

    static void RegisterType();

    /// The localizer that the framework reads its texts through, made on first use.
    static Localizer& localizer();
    static std::shared_ptr<Localizer> sharedLocalizer();

    /// The locale of the last successful load, kept in the player preferences; none when never stored.
    static std::optional<std::string> userSelectedLanguage();
    static void SetUserSelectedLanguage(const std::string& locale);

    void DeclareDependencies(DependencyAttributes& attributes) const override;
    void InitializeSystem() override;

    /// Reads the locale's file and overlays into the localizer and stores the locale as the player's choice. False,
    /// with the old language kept, when the locale is empty or nothing could be read.
    bool LoadLanguage(const std::string& locale);
    /// Loads the current language again; nothing before a first load.
    void ReloadCurrentLanguage();
    /// The locale of the device's system language; none when the game does not ship it.
    std::optional<std::string> GetDeviceLocale() const;

    /// The number-name table (JSON [{"log10":3,"name":"K"}, ...]); empty turns shortening off.
    std::string numberNamePath;
    std::string localeAssetPath = "StaticData/Languages/{0}";
    std::string fallbackLanguage = "en-US";
    std::vector<AvailableLanguage> availableLanguages = {
        {"English", "en-US"}, {"Arabic", "ar"},        {"German", "de-DE"}, {"French", "fr-FR"}, {"Spanish", "es-ES"},
        {"Italian", "it-IT"}, {"Portuguese", "pt-BR"}, {"Russian", "ru"},   {"Turkish", "tr"},
    };

private:
    std::shared_ptr<IAssetLoaderWithOverlays> m_assetLoader;

    BOOST_DESCRIBE_CLASS(LocalizationSystem, (),
                         (numberNamePath, localeAssetPath, fallbackLanguage, availableLanguages), (), ())
};

} // namespace Vantor
