/*
 * Covers identifiers of the device and user, questions put to the platform through bridges, and
 * the list of known devices matched by advertising identifier. Fixture tests fill the settings and
 * package files first, call Start, then add systems and step frames until these report a status.
 * Results are read back from the messages gathered by the observer, the preferences, the opened
 * URLs and the captured log. A plain test without an application checks the model's JSON form.
 */
#include "base/Json.h"
#include "runtime/device/AndroidBridge.h"
#include "runtime/device/DeviceServices.h"
#include "vantor/analytics/AnalyticsService.h"
#include "vantor/assets/AssetLoader.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/device/Identity.h"
#include "vantor/device/KnownDeviceSystem.h"
#include "vantor/device/NativeDevice.h"
#include "vantor/serialization/JsonConvert.h"

namespace
{

using namespace Vantor;

// Serves both as the observer handed to Messenger and as the place its callback writes to, so a
// test can compare the whole sequence of changes at once.
struct Heard : IMessageObserver
{
    std::vector<std::string> changes;
};

class DeviceTest : public VantorTesting::SystemFixture
{
protected:
    // Each entry reads kind=value:stored, the last part being asked from Identity::GetID while the
    // message is still being handled. "deviceID=X:X" thus proves that the value could already be
    // read when observers were told; a kind without a value would end in "none". Changes made
    // before this call are not recorded.
    void Listen()
    {
        Messenger::RegisterObserver(Identity::MESSAGE_ID_CHANGED, heard, [this](SmartDictionary& parameters) {
            heard.changes.push_back(
                parameters.GetValue<std::string>(Identity::PARAM_KIND) + "=" +
                parameters.GetValue<std::string>(Identity::PARAM_VALUE) + ":" +
                Identity::GetID(parameters.GetValue<HashedString>(Identity::PARAM_KIND)).value_or("none"));
        });
    }

    Heard heard;
};

TEST_F(DeviceTest, MakesTheDeviceIdOnceAndKeepsItInThePreferences)
{
    Start();
    Listen();
    // The first read creates the id, so Listen must come before it or the creation message would
    // be missed.
    const auto id = Identity::deviceID();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(Identity::deviceID(), id);
    EXPECT_EQ(heard.changes, std::vector<std::string>{"deviceID=" + id + ":" + id}) << "stored before it is told";
    EXPECT_EQ(application->GetPreferences().GetString("Identity:deviceID"), id);
    EXPECT_TRUE(folder.Has("home/preferences.json")) << "saved at once";

    Identity::SetDeviceID(id);
    EXPECT_EQ(heard.changes.size(), 2u) << "an unchanged value is told too";
}

TEST_F(DeviceTest, KeepsTheLastNonEmptyCloudUserId)
{
    Start();
    EXPECT_FALSE(Identity::cloudUserID()) << "never made on read";
    Listen();
    Identity::SetCloudUserID("player-1");
    // An empty id is stored and told but leaves the last non-empty one alone. The first call
    // therefore gives two messages and this one a single "cloudUserID=:", whose stored part is an
    // empty string, not "none".
    Identity::SetCloudUserID("");
    EXPECT_EQ(heard.changes, (std::vector<std::string>{"cloudUserID=player-1:player-1",
                                                       "lastNonNullCloudUserID=player-1:player-1", "cloudUserID=:"}));
    EXPECT_EQ(Identity::lastNonNullCloudUserID(), "player-1");

    // Asking by kind does not create a session id, while sessionID() does; the id then stays out
    // of the preferences.
    EXPECT_FALSE(Identity::GetID(Identity::KIND_SESSION_ID));
    const auto session = Identity::sessionID();
    EXPECT_EQ(Identity::GetID(Identity::KIND_SESSION_ID), session);
    EXPECT_FALSE(application->GetPreferences().HasKey("Identity:sessionID"));
    // The empty string set above still counts as a stored value, so it hides the one kept in
    // memory.
    Identity::SetLocalNonPersistentID(Identity::KIND_CLOUD_USER_ID, "memory");
    EXPECT_EQ(Identity::GetID(Identity::KIND_CLOUD_USER_ID), "") << "the stored value comes first";
    EXPECT_EQ(Identity::CreateID(IdType::randomDWORD).find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(DeviceTest, AsksTheAndroidPluginAndTheNextBridgeDecides)
{
    Runtime::ApplicationSettings settings;
    settings.device.networkOperatorName = "Carrier";
    Start(settings);
    Runtime::Android::RegisterClass(std::string(AndroidDeviceBridge::PLUGIN_CLASS), [](const Base::ValueList&) {
        // Knows two methods and throws NotSupportedError for the rest. The checks below still
        // expect ordinary answers: the operator name comes from the settings and OpenWebView gives
        // false.
        struct Plugin : Runtime::Android::JavaObject
        {
            Base::Value Call(std::string_view method, const Base::ValueList& arguments) override
            {
                if (method == "DoesSupportUri")
                    return arguments[0].ToString().starts_with("game:") ? 1 : 0;
                if (method == "GetHashKey")
                    return "hash of " + arguments[0].ToString();
                throw Base::NotSupportedError("no such method");
            }
        };
        return std::make_shared<Plugin>();
    });
    EXPECT_EQ(NativeDevice::bridges().size(), 1u);
    EXPECT_EQ(NativeDevice::GetNetworkOperatorName(), "Carrier");
    EXPECT_TRUE(NativeDevice::CanOpenUri("game://open"));
    EXPECT_FALSE(NativeDevice::OpenWebView("https://example.com"));
    EXPECT_EQ(AndroidDeviceBridge().GetHashKey(), "hash of com.zentha.game");

    // The plugin accepts "game:" addresses, so the first call opens the Android entry. The second
    // has an address it refuses and takes the entry named by the fallback key. The third has no
    // such entry and opens nothing, which leaves two URLs from three calls.
    NativeDevice::OpenPlatformSpecificURL({{"Android", "game://store"}, {"fallback", "https://store"}}, "fallback");
    NativeDevice::OpenPlatformSpecificURL({{"Android", "other://store"}, {"fallback", "https://store"}}, "fallback");
    NativeDevice::OpenPlatformSpecificURL({{"Android", "other://store"}}, "fallback");
    EXPECT_EQ(Runtime::DeviceServices::OpenedURLs(), (std::vector<std::string>{"game://store", "https://store"}));
}

TEST_F(DeviceTest, GivesNegativeAnswersWhereNoBridgeCanTell)
{
    Runtime::ApplicationSettings settings;
    settings.platform = Runtime::PlatformKind::Windows;
    Start(settings);
    EXPECT_FALSE(NativeDevice::OpenWebView("https://example.com"));
    EXPECT_FALSE(NativeDevice::CanOpenUri("game://open"));
    EXPECT_FALSE(NativeDevice::GetNetworkOperatorName());
    EXPECT_FALSE(AndroidDeviceBridge().GetHashKey());
    // No bridge can open the custom scheme on this platform, so the fallback address is opened
    // instead.
    NativeDevice::OpenCustomSchemeURL("game://open", "https://fallback");
    EXPECT_EQ(Runtime::DeviceServices::OpenedURLs(), std::vector<std::string>{"https://fallback"});
}

TEST_F(DeviceTest, RecognisesAKnownDeviceWhateverTheCaseOfItsId)
{
    // Three entries leave one known device: the second has no id and is dropped, and the other two
    // differ only in letter case, so they share a key. The identifier "abcd-ef" matches that key
    // although neither entry spells it this way.
    folder.Write("package/resources/StaticData/KnownDevices.json",
                 R"([{"id":"ABCD-ef","analyticName":"qa-phone"},{"analyticName":"no id"},)"
                 R"({"id":"abcd-EF","analyticName":"qa-phone-2"}])");
    Runtime::ApplicationSettings settings;
    settings.device.advertisingIdentifier = "abcd-ef";
    Start(settings);
    Add<LocalAssetLoader>();
    const auto known = Add<KnownDeviceSystem>();
    Frames(5);
    ASSERT_EQ(known->systemStatus(), SystemStatus::ready);
    ASSERT_TRUE(known->isKnownDevice());
    EXPECT_EQ(known->currentDeviceInfo()->analyticName, "qa-phone-2") << "the later entry wins";
    EXPECT_EQ(known->knownDevices->size(), 1u);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[KnownDeviceSystem] Ad ID is \"abcd-ef\". Tracking is set to True. "
                                                "Device analytic name is: qa-phone-2\nError is: \"\""));
}

TEST(KnownDeviceModel, AnUnsetNameIsWrittenAsNullAndReadsBackUnset)
{
    using Vantor::JsonConvert;
    using Vantor::KnownDeviceModel;
    const auto written = JsonConvert::ToJson(KnownDeviceModel{Vantor::HashedString("abcd"), std::nullopt});
    EXPECT_TRUE(written.at("analyticName").is_null()) << written;
    EXPECT_FALSE(JsonConvert::FromJson<KnownDeviceModel>(written).analyticName);
    // Null and "" must stay distinct, since a missing name and an empty one are different states
    // of the optional.
    const auto empty = JsonConvert::FromJson<KnownDeviceModel>(Base::ParseJson(R"({"id":"a","analyticName":""})"));
    EXPECT_EQ(empty.analyticName, "") << "an empty name stays set";
}

TEST_F(DeviceTest, KnowsNoDeviceWithoutAnIdentifierOrAList)
{
    folder.Write("package/resources/StaticData/KnownDevices.json", R"([{"id":"abcd","analyticName":"qa"}])");
    // Starting with default settings supplies no advertising identifier, so the list loads but
    // nothing can match.
    Start();
    Add<LocalAssetLoader>();
    const auto known = Add<KnownDeviceSystem>();
    Frames(5);
    ASSERT_EQ(known->systemStatus(), SystemStatus::ready);
    EXPECT_FALSE(known->isKnownDevice());
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "Ad ID is \"unknown\". Tracking is set to False."));

    // The flag belongs to the service, not to one system, so it also holds for the system added
    // last.
    AnalyticsService::canRequestAdvertisingIdentifier = false;
    const auto refused = Add<KnownDeviceSystem>();
    refused->PrepareSystemForLoader();
    Frames(1);
    EXPECT_TRUE(log.Has(Runtime::LogType::Info, "[KnownDeviceSystem] This device does not allow Ad ID tracking"));

    // The path is set in the callback given to Add, so it is in place before the system is
    // prepared by hand.
    const auto missing = Add<KnownDeviceSystem>([](KnownDeviceSystem& system) { system.resourcePath = "nothing"; });
    missing->PrepareSystemForLoader();
    Frames(1);
    EXPECT_EQ(missing->systemStatus(), SystemStatus::failed);
    EXPECT_FALSE(missing->knownDevices);
}

} // namespace
