/*
 * Runs the consent pop-up from its texts to the accepting click. Start finds the canvas parts,
 * loads the texts, fills the labels and listens for clicks; Update watches the screen size and
 * adapts the scaler when it changes. A click on the accept button ends in AcceptConsent, which
 * removes the pop-up and passes the answer to the consent system.
 */
#include "vantor/consent/TindleGdprPrompt.h"

#include "base/TextFormat.h"
#include "runtime/Application.h"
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
    canvas = Owner().GetComponent<Runtime::Canvas>();
    scaler = Owner().GetComponent<Runtime::CanvasScaler>();
    _localizer = std::make_shared<Localizer>();
    // Must come before the labels are filled, as they take their texts from the localizer at once
    // and are not refreshed later.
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
    // The weak pointer is locked before any member is read, so a click arriving after the
    // component is gone is declined. The lock also keeps the component alive while AcceptConsent
    // destroys its owner.
    m_clicks = Runtime::Input::ConnectClick([this, weak = weak_from_this()](std::string_view name) {
        const auto held = weak.lock();
        if (!held || !held->IsAlive() || name != acceptButton)
            return false;
        AcceptConsent();
        return true;
    });
}

void TindleGdprPrompt::Update()
{
    const auto held = canvas.lock();
    if (!held || !Runtime::Application::Exists())
        return;
    // A root canvas covers the screen.
    const auto& device = Runtime::Application::Current().Device();
    const glm::vec4 area{0.0f, 0.0f, static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
    // The stored area starts as all zeros, so the first frame with a real screen size always
    // refreshes.
    if (area == _lastScreenRect)
        return;
    // Stored before the refresh, which reads the new size from this field.
    _lastScreenRect = area;
    RefreshCanvasScaling();
}

float TindleGdprPrompt::referenceAspectRatio() const
{
    const auto held = scaler.lock();
    // Guards the division below; 0 thus also stands for a reference without height.
    if (!held || held->referenceResolution.y == 0)
        return 0;
    return held->referenceResolution.x / held->referenceResolution.y;
}

void TindleGdprPrompt::RefreshCanvasScaling()
{
    const auto held = scaler.lock();
    // Without a positive height there is no shape to compare yet, and the scaler keeps its
    // settings.
    if (!held || _lastScreenRect.w <= 0)
        return;
    held->screenMatchMode = Runtime::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    // The two aspect ratios compared crosswise, so that a screen of exactly the reference's shape counts as wide
    // whatever the rounding of either quotient.
    const bool wide =
        _lastScreenRect.z * held->referenceResolution.y >= _lastScreenRect.w * held->referenceResolution.x;
    // With a 1920x1080 reference, a 2400x1080 screen compares 2400*1080 = 2592000 with 1080*1920 =
    // 2073600 and is wide, giving 1 by default. A 1080x1920 screen compares 1166400 with 3686400
    // and gives 0.
    held->matchWidthOrHeight = wide ? wideMatchWidthHeight : tallMatchWidthHeight;
}

void TindleGdprPrompt::LoadLanguage(const std::string& locale)
{
    // The locale fills the {0} of the path: by default "en-US" loads "GDPR/en-US". If the file is
    // missing or empty, the localizer is left without texts.
    const auto asset = Runtime::Resources::Load<Runtime::TextAsset>(Base::Format(localeAssetPath, locale));
    if (!asset || asset->Text().empty())
        return;
    Localizer::Lookup texts;
    Localizer::ParseLocalizationAsINI(asset->Text(), texts);
    _localizer->LoadLanguage(locale, std::move(texts));
}

void TindleGdprPrompt::AcceptConsent()
{
    // Disconnecting first means a second click cannot accept again. After Destroy no member of
    // this object is used, only the static access to the consent system.
    m_clicks.Disconnect();
    GetWorld().Destroy(Owner());
    if (GDPRSystem::exists())
        GDPRSystem::instance()->AcceptConsent();
}

} // namespace Vantor
