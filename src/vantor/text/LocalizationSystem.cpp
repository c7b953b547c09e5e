/*
 * Fills the one process-wide Localizer from text assets and offers it as the ILocalizer service.
 * InitializeSystem fetches the asset loader first, because the number names and LoadLanguage both
 * read through it, then tries the candidate locales until one loads. From then on the assets
 * message runs LoadLanguage again for the current locale.
 */
#include "vantor/text/LocalizationSystem.h"

#include "runtime/Application.h"
#include "runtime/assets/Asset.h"
#include "vantor/assets/IAssetLoader.h"
#include "vantor/core/ServiceProvider.h"
#include "vantor/messaging/CommonMessages.h"
#include "vantor/systems/LoadableSystemTypes.h"

namespace Vantor
{

void LocalizationSystem::RegisterType()
{
    auto& registry = Runtime::TypeRegistry::Instance();
    // ILocalizer may be registered already, so it is registered only when the lookup finds none.
    if (!registry.Find<ILocalizer>())
        registry.Register<ILocalizer>("Vantor");
    LoadableSystemTypes::Register<LocalizationSystem, BaseBehaviour>();
}

std::shared_ptr<Localizer> LocalizationSystem::sharedLocalizer()
{
    // Created on the first call and shared with the service provider, so the loaded texts do not
    // depend on the lifetime of one system object.
    static const auto localizer = std::make_shared<Localizer>();
    return localizer;
}

Localizer& LocalizationSystem::localizer()
{
    return *sharedLocalizer();
}

std::optional<std::string> LocalizationSystem::userSelectedLanguage()
{
    const auto& preferences = Runtime::Application::Current().GetPreferences();
    if (!preferences.HasKey(USER_SELECTED_LOCALE_KEY))
        return std::nullopt;
    return preferences.GetString(USER_SELECTED_LOCALE_KEY);
}

void LocalizationSystem::SetUserSelectedLanguage(const std::string& locale)
{
    Runtime::Application::Current().GetPreferences().SetString(USER_SELECTED_LOCALE_KEY, locale);
}

void LocalizationSystem::DeclareDependencies(DependencyAttributes& attributes) const
{
    BehaviourSystem<LocalizationSystem>::DeclareDependencies(attributes);
    attributes.Service<IAssetLoaderWithOverlays>();
}

void LocalizationSystem::InitializeSystem()
{
    const auto provider = ServiceProvider::DefaultProvider();
    m_assetLoader = provider->GetService<IAssetLoaderWithOverlays>();
    provider->TryAddService<ILocalizer>(sharedLocalizer());

    // An empty path turns the feature off. A failed load only warns and leaves the present entries
    // as they are; the language is still loaded.
    if (!numberNamePath.empty())
    {
        if (auto entries = m_assetLoader->LoadJson<std::vector<NumberNameEntry>>(numberNamePath))
            localizer().numberNameEntries = std::move(*entries);
        else
            Runtime::Log::Warning("[LocalizationSystem] Could not load number short name data at path " +
                                  numberNamePath + ". Consider setting the path to empty if not using this feature");
    }

    // The order is the preference: the saved choice, then the device's locale, then the fallback.
    // With nothing saved and no file for a device locale "de-DE", the fallback is tried.
    const std::optional<std::string> candidates[] = {userSelectedLanguage(), GetDeviceLocale(), fallbackLanguage};
    for (const auto& locale : candidates)
    {
        if (!locale || !LoadLanguage(*locale))
            continue;
        // Observed only after a language has loaded, so a system that ends as failed never
        // reloads.
        Messenger::RegisterObserver(CommonMessages::MESSAGE_ASSETS_DOWNLOADED_OR_UPDATED, *this,
                                    [this] { ReloadCurrentLanguage(); });
        SetSystemStatus(SystemStatus::ready);
        return;
    }
    Runtime::Log::Error("[LocalizationSystem] Could not load a language");
    SetSystemStatus(SystemStatus::failed);
}

bool LocalizationSystem::LoadLanguage(const std::string& locale)
{
    if (locale.empty() || !m_assetLoader)
        return false;
    std::string path;
    // The path comes from a configurable pattern. A malformed one is logged and fails this locale
    // instead of throwing out of the initialization.
    try
    {
        path = Base::Format(localeAssetPath, locale);
    }
    catch (const Base::FormatError& error)
    {
        Runtime::Log::Error("[LocalizationSystem] " + std::string(error.what()));
        return false;
    }

    // The base text comes first, then the overlays in the order the loader lists them. A missing
    // overlay is logged and skipped, and overlays alone are enough when the base text is missing.
    std::vector<std::shared_ptr<Runtime::TextAsset>> sources;
    if (auto text = m_assetLoader->LoadAsset<Runtime::TextAsset>(path))
        sources.push_back(std::move(text));
    for (const auto& overlay : m_assetLoader->GetOverlayIDs(path))
    {
        if (auto text = m_assetLoader->LoadAsset<Runtime::TextAsset>(overlay))
            sources.push_back(std::move(text));
        else
            Runtime::Log::Error("[LocalizationSystem] Unable to load asset \"" + overlay + "\"");
    }
    if (sources.empty())
    {
        Runtime::Log::Error("Unable to find localization file at path `" + path + "`");
        return false;
    }

    // All sources are parsed into one local lookup before the localizer is touched. Every failure
    // returns earlier, so a reload that finds no file keeps the old texts.
    Localizer::Lookup lookup;
    for (const auto& source : sources)
        Localizer::ParseLocalizationAsINI(source->Text(), lookup);
    localizer().LoadLanguage(locale, std::move(lookup));
    // Whichever candidate loaded, the next start begins with it.
    SetUserSelectedLanguage(locale);
    return true;
}

void LocalizationSystem::ReloadCurrentLanguage()
{
    if (const auto locale = localizer().currentLocale())
        LoadLanguage(*locale);
}

std::optional<std::string> LocalizationSystem::GetDeviceLocale() const
{
    if (!Runtime::Application::Exists())
        return std::nullopt;
    const auto& language = Runtime::Application::Current().Device().systemLanguage;
    // The first entry for the device's language wins, so the order of availableLanguages decides
    // when a language is listed with several locales.
    for (const auto& available : availableLanguages)
        if (available.language == language)
            return available.locale;
    return std::nullopt;
}

} // namespace Vantor
