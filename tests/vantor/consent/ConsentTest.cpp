/*
 * Plays the consent flow through a simulated application: a scene is built from JSON, frames are
 * run, buttons are clicked, and the outcome is read from the system's status, the pop-ups in the
 * world and the preferences file on disk. Runs within one test share a home folder, so an answer
 * stored by one run decides how the next one starts. Process-wide state is cleared between runs,
 * which leaves the files as the link between them. The last tests use the prompt without the
 * consent system, to check its labels, its button and its scaling.
 */
#include "base/Json.h"
#include "runtime/device/DeviceServices.h"
#include "runtime/io/Input.h"
#include "runtime/scene/SceneData.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Text.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/consent/TindleGdprPrompt.h"
#include "vantor/consent/TindleGdprSystem.h"
#include "vantor/consent/iOSAppTrackingTransparencySystem.h"

namespace
{

using namespace Vantor;

// Holds at most one running application at a time. `system` belongs to the latest Run and is
// replaced by the next one, so a test must read it again after each Run.
class Consent : public VantorTesting::SystemFixture
{
protected:
    /// A run over the same home folder as the last one, with the consent system of `settings` in its scene.
    void Run(const std::string& settings = R"({"checkGDPRAtStart":true})")
    {
        // The earlier application has to be gone before Start makes another, or its observers and
        // services would still be registered in the new run.
        if (application)
            EndRun();
        Runtime::ApplicationSettings applicationSettings;
        // The device speaks German while the translation file written by the first test is en-US,
        // which shows that the prompt does not follow the device's language.
        applicationSettings.device.systemLanguage = "German";
        Start(applicationSettings);
        // `settings` is pasted in as raw JSON, so it must be a complete value: an object gives the
        // system its service, and the text null leaves it without one.
        const auto scene = Base::ParseJson(
            R"({"name":"GDPR","components":[{"class":"TindleGdprSystem",)"
            R"("consentPopupTemplate":{"name":"ConsentPopup","components":[{"class":"TindleGdprPrompt"}],)"
            R"("children":[{"name":"Header","components":[{"class":"Text"}]},)"
            R"({"name":"Body","components":[{"class":"Text"}]},)"
            R"({"name":"Accept","components":[{"class":"Text"}]}]},)"
            R"("blockerPopupTemplate":{"name":"BlockerPopup"},"gdprService":)" +
            settings + "}]}");
        system = std::dynamic_pointer_cast<TindleGdprSystem>(
            Runtime::SceneData::InstantiateObject(World(), scene, "test")->GetComponent<GDPRSystem>());
        Frames(3);
    }
    // The observers and the default provider are static and outlive the application. Without these
    // two calls the next run would begin with what the last one registered.
    void EndRun()
    {
        application.reset();
        Messenger::RemoveAllObservers();
        ServiceProvider::ResetDefaultProvider();
    }

    // Counts root objects by their exact name with the suffix of an instantiated template:
    // "ConsentPopup" looks for "ConsentPopup(Clone)". Zero means the pop-up is closed or was never
    // opened.
    int Shown(const std::string& name)
    {
        int count = 0;
        for (const auto& object : application->GetWorld().Roots())
            count += object->Name() == name + "(Clone)";
        return count;
    }
    /// The answer as it stands in the preferences file on disk.
    std::int64_t Stored(std::string_view key) const
    {
        const auto file = Base::ParseJson(folder.Read("home/preferences.json")).as_object();
        const auto* value = file.if_contains(key);
        // A missing key gives -1, which keeps "never answered" apart from a stored 0, the value
        // left by a withdrawn request.
        return value ? value->to_number<std::int64_t>() : -1;
    }

    std::shared_ptr<TindleGdprSystem> system;
};

} // namespace

TEST_F(Consent, TheFirstRunWaitsForTheAcceptButtonAndALaterRunDoesNot)
{
    // The first line ends in \r\n and the others in \n, and the body holds a backslash followed by
    // an n. The expectations below need the carriage return dropped and the escape turned into a
    // real line break.
    folder.Write("package/resources/GDPR/en-US.txt",
                 "gdpr_consent/header=Your data\r\ngdpr_consent/body=We keep\\nlittle\ngdpr_consent/accept=Accept\n");
    Run();
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing);
    ASSERT_EQ(Shown("ConsentPopup"), 1);
    Frames(3);
    EXPECT_FALSE(loader->isLoadingComplete()) << "the loader does not finish before consent";

    const auto prompt = World().Find("ConsentPopup(Clone)")->GetComponent<TindleGdprPrompt>();
    EXPECT_EQ(prompt->headerLabel.text(), "Your data") << "the en-US texts, whatever the device's language";
    EXPECT_EQ(prompt->bodyLabel.text(), "We keep\nlittle");
    EXPECT_EQ(World().Find("ConsentPopup(Clone)")->FindChild("Accept")->GetComponent<Runtime::Text>()->text(),
              "Accept");
    EXPECT_FALSE(Runtime::Input::Click("decline"));
    ASSERT_TRUE(Runtime::Input::Click("accept"));
    // Read before another frame runs, so the click itself must save the file; an answer kept in
    // memory until shutdown would fail here.
    EXPECT_EQ(Stored("consent_key"), 1) << "on disk at once";
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    // The closed pop-up leaves the world with the next frame, and the loader, which was waiting
    // for this system, can then finish.
    Frames(1);
    EXPECT_EQ(Shown("ConsentPopup"), 0);
    EXPECT_TRUE(loader->isLoadingComplete());
    EXPECT_FALSE(Runtime::Input::Click("accept")) << "the closed pop-up takes no clicks";

    // The second run finds consent_key at 1 on disk, so the system becomes ready without asking
    // again.
    Run();
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(Shown("ConsentPopup"), 0);
}

TEST_F(Consent, ARequestToBeForgottenBlocksEveryRunAndConsentDoesNotLiftIt)
{
    Run();
    system->AskToBeForgoten();
    EXPECT_EQ(Stored("ask_to_forget"), 1);
    EXPECT_EQ(Shown("BlockerPopup"), 1);
    // Consent and the request to be forgotten are stored under separate keys, and the request
    // wins: the answer is written, yet the status does not move on.
    system->AcceptConsent();
    EXPECT_EQ(Stored("consent_key"), 1) << "the answer is kept";
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing) << "but the game stays blocked";

    // Both keys now stand at 1 on disk. The new run shows the blocker and skips the consent
    // pop-up.
    Run();
    EXPECT_TRUE(GDPRSystem::IsTheGameBlocked());
    EXPECT_EQ(Shown("BlockerPopup"), 1);
    EXPECT_EQ(Shown("ConsentPopup"), 0);
    Frames(3);
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing);
    EXPECT_FALSE(loader->isLoadingComplete());

    int told = 0;
    const auto connection = system->gdprService->OnAskToForgetValueChanged.Connect([&](auto&, auto&) { ++told; });
    // Withdrawing writes 0 instead of removing the key, and the block is lifted at once, without a
    // restart.
    system->gdprService->AskedToBeForgoten(false);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Shown("BlockerPopup"), 1) << "withdrawing shows no further blocker";
    EXPECT_EQ(Stored("ask_to_forget"), 0);
    EXPECT_FALSE(GDPRSystem::IsTheGameBlocked());
}

TEST_F(Consent, WithoutTheCheckOrTheSettings)
{
    // With the check switched off the system is ready although no answer has been stored.
    Run(R"({"checkGDPRAtStart":false})");
    EXPECT_EQ(system->systemStatus(), SystemStatus::ready);
    EXPECT_EQ(Shown("ConsentPopup"), 0);

    // The request is written past the service, straight into the preferences. Save is needed
    // because the next Run drops this application and reads the file again.
    application->GetPreferences().SetInt("ask_to_forget", 1);
    application->GetPreferences().Save();
    Run(R"({"checkGDPRAtStart":false})");
    EXPECT_EQ(system->systemStatus(), SystemStatus::initializing);
    EXPECT_EQ(Shown("BlockerPopup"), 1);

    // A failed system does not hold the loader back, unlike one that stays in initializing.
    Run("null");
    EXPECT_EQ(system->systemStatus(), SystemStatus::failed);
    EXPECT_TRUE(log.Has(Runtime::LogType::Error, "[GDPRSystem] No consent settings are assigned"));
    EXPECT_TRUE(loader->isLoadingComplete());
}

TEST_F(Consent, AMissingTranslationLeavesTheKeysAndAcceptingWithoutASystemStoresNothing)
{
    // Plain Start, not Run: there is no consent system, no translation file and no label object
    // under the pop-up.
    Start();
    const auto prompt = World().CreateObject("popup")->AddComponent<TindleGdprPrompt>();
    const auto tracking = World().CreateObject("att")->AddComponent<iOSAppTrackingTransparencySystem>();
    Frames(3);
    EXPECT_EQ(tracking->systemStatus(), SystemStatus::ready);
    EXPECT_FALSE(prompt->headerLabel) << "no label object, no label";
    EXPECT_FALSE(prompt->localizer()->ContainsKey("gdpr_consent/header"));
    // The prompt still takes the click and closes itself, but with no system to pass the answer
    // to, no key is written.
    ASSERT_TRUE(Runtime::Input::Click("accept"));
    EXPECT_FALSE(application->GetPreferences().HasKey("consent_key"));
    Frames(1);
    EXPECT_EQ(World().Find("popup"), nullptr);
}

TEST_F(Consent, TheDocumentsOpenInTheDevicesBrowserWhenNoWebViewIsOffered)
{
    Run(R"({"checkGDPRAtStart":true,"urlToPrivacyPolicy":"https://zentha.example/privacy",)"
        R"("urlToTermOfService":"https://zentha.example/terms"})");
    system->gdprService->OpenPrivacyPolicyLink();
    system->gdprService->OpenTermOfServiceLink();
    EXPECT_EQ(Runtime::DeviceServices::OpenedURLs(),
              (std::vector<std::string>{"https://zentha.example/privacy", "https://zentha.example/terms"}));
}

TEST_F(Consent, ThePopUpMatchesTheHeightOnWideScreensAndTheWidthOnTallOnes)
{
    // `match` and `scale` are the expected results. A match of 1 scales by height / 1920, so
    // 1920x1080 gives 1080 / 1920 = 0.5625; a match of 0 scales by width / 1080, so 540x1920 gives
    // 540 / 1080 = 0.5.
    struct Case
    {
        int width;
        int height;
        float match;
        float scale;
    };
    // The reference is a portrait screen of 1080 by 1920; one of exactly that shape counts as wide.
    for (const auto& [width, height, match, scale] :
         {Case{1080, 1920, 1, 1}, Case{1920, 1080, 1, 0.5625f}, Case{1080, 2400, 0, 1}, Case{540, 1920, 0, 0.5f}})
    {
        if (application)
            EndRun();
        Runtime::ApplicationSettings settings;
        settings.device.screenWidth = width;
        settings.device.screenHeight = height;
        Start(settings);
        const auto popup = World().CreateObject("popup");
        const auto canvas = popup->AddComponent<Runtime::Canvas>();
        // The scaler starts with a mode and a match value that fit none of the cases, so the
        // values checked below must have been set by the prompt.
        const auto scaler = popup->AddComponent<Runtime::CanvasScaler>([](auto& scaler) {
            scaler.screenMatchMode = Runtime::CanvasScaler::ScreenMatchMode::Expand;
            scaler.referenceResolution = {1080, 1920};
            scaler.matchWidthOrHeight = 0.5f;
        });
        const auto prompt = popup->AddComponent<TindleGdprPrompt>();
        Frames(2);
        EXPECT_EQ(scaler->screenMatchMode, Runtime::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        EXPECT_EQ(scaler->matchWidthOrHeight, match) << width << "x" << height;
        EXPECT_FLOAT_EQ(canvas->scaleFactor, scale) << width << "x" << height;
        // 1080 / 1920 of the reference resolution, the same for each screen size.
        EXPECT_FLOAT_EQ(prompt->referenceAspectRatio(), 0.5625f);
    }
}
