#include "vantor/consent/TindleGdprPrompt.h"

#include "base/TextFormat.h"
#include "runtime/assets/Asset.h"
#include "runtime/assets/Resources.h"
#include "runtime/io/Input.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"
#include "vantor/consent/GDPRSystem.h"

namespace Vantor
{

namespace
{

// The device's language does not choose the texts.
constexpr const char* DEVICE_LOCALE = "en-US";

} // namespace

void TindleGdprPrompt::RegisterType()
{
    Runtime::TypeRegistry::Instance().Register<TindleGdprPrompt, Runtime::Component>("Vantor");
}

void TindleGdprPrompt::Start()
{
    _localizer = std::make_shared<Localizer>();
    LoadLanguage(DEVICE_LOCALE);
    const auto label = [this](const std::string& path, AnyTextLabel& into, const char* key) {
        const auto* object = Owner().FindChild(path);
        if (const auto found = object ? AnyTextLabel::TryGetAnyTextLabel(*object) : std::nullopt)
            into = *found;
        into.SetTextIfNotNull(_localizer->Localize(key));
    };
    label(headerLabelPath, headerLabel, "gdpr_consent/header");
    label(bodyLabelPath, bodyLabel, "gdpr_consent/body");
    label(acceptLabelPath, acceptLabel, "gdpr_consent/accept");
    m_clicks = Runtime::Input::ConnectClick([this, weak = weak_from_this()](std::string_view name) {
        const auto held = weak.lock();
        if (!held || !held->IsAlive() || name != acceptButton)
            return false;
        AcceptConsent();
        return true;
    });
}

void TindleGdprPrompt::LoadLanguage(const std::string& locale)
{
    const auto asset = Runtime::Resources::Load<Runtime::TextAsset>(Base::Format(localeAssetPath, locale));
    if (!asset || asset->Text().empty())
        return;
    Localizer::Lookup texts;
    Localizer::ParseLocalizationAsINI(asset->Text(), texts);
    _localizer->LoadLanguage(locale, std::move(texts));
}

void TindleGdprPrompt::AcceptConsent()
{
    m_clicks.Disconnect();
    GetWorld().Destroy(Owner());
    if (GDPRSystem::exists())
        GDPRSystem::instance()->AcceptConsent();
}

} // namespace Vantor
