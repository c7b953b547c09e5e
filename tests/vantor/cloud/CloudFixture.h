#pragma once

#include "devkit/HttpLoopbackServer.h"
#include "devkit/PlayFabBackEnd.h"
#include "services/playfab/PlayFabSettings.h"
#include "vantor/assets/SystemFixture.h"
#include "vantor/cloud/CloudAuthenticationSystem.h"
#include "vantor/cloud/DeviceIdAuthenticator.h"
#include "vantor/cloud/GameCenterAuthenticator.h"
#include "vantor/messaging/Messenger.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CloudTesting
{

/// Notes the cloud login's messages, in order, with their parameters.
class MessageLog : public Vantor::IMessageObserver
{
public:
    MessageLog()
    {
        using System = Vantor::CloudAuthenticationSystem;
        for (const auto& name :
             {System::MESSAGE_LOGGED_IN, System::MESSAGE_ACCOUNT_CREATED, System::MESSAGE_LINKED,
              System::MESSAGE_UNLINKED, System::MESSAGE_ID_CHANGED, System::MESSAGE_CLOUD_CONFLICT_RESOLVED,
              System::MESSAGE_LOGIN_FAILURE_RESOLVED, Vantor::HashedString("playFabTokenExpired")})
            Vantor::Messenger::RegisterObserver(name, *this, [this, name](Vantor::SmartDictionary& parameters) {
                names.push_back(name.ToString());
                last[name.ToString()] = std::make_shared<Vantor::SmartDictionary>(parameters);
            });
    }
    std::size_t Count(std::string_view name) const
    {
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    /// A parameter of the last message of the name, as text.
    std::string Parameter(const std::string& name, const char* key) const
    {
        return last.at(name)->At(Vantor::HashedString(key)).ToString();
    }

    std::vector<std::string> names;
    std::map<std::string, std::shared_ptr<Vantor::SmartDictionary>> last;
};

/// The back end on loopback, and devices that run the framework against it: each device is a home folder of its
/// own with its own device identifier, and one device runs at a time.
class CloudFixture : public VantorTesting::SystemFixture
{
protected:
    CloudFixture() { backEnd.Serve(server); }

    void SetUp() override
    {
        SystemFixture::SetUp();
        Services::PlayFabSettings::TitleId = backEnd.TitleId();
        Services::PlayFabSettings::BaseUrl = server.Url("");
    }
    void TearDown() override
    {
        messages.reset();
        SystemFixture::TearDown();
    }

    /// Starts a run of the device, with a system loader and, in `scene`, what the test puts there.
    void StartDevice(const std::string& device)
    {
        Runtime::ApplicationSettings settings;
        settings.packagePath = folder / "package";
        settings.homePath = folder / ("home-" + device);
        settings.device.uniqueIdentifier = "device-" + device;
        application.emplace(std::move(settings));
        // As the scene's settings component does: every run starts logged out.
        Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
        messages.emplace();
        loader = Add<Vantor::SystemLoader>();
    }
    /// Ends the run as the player does.
    void EndRun()
    {
        messages.reset();
        application.reset();
        Vantor::Messenger::RemoveAllObservers();
        Vantor::ServiceProvider::ResetDefaultProvider();
    }

    /// A login with one group of a device-id authenticator (and, given, a Game Center one listed after it).
    std::shared_ptr<Vantor::CloudAuthenticationSystem>
    AddLogin(std::function<void(Vantor::CloudAuthenticationSystem&)> configure = {})
    {
        deviceId = std::make_shared<Vantor::DeviceIdAuthenticator>();
        deviceId->assetName = "Device ID";
        gameCenter = std::make_shared<Vantor::GameCenterAuthenticator>();
        gameCenter->assetName = "GameCenter";
        return Add<Vantor::CloudAuthenticationSystem>([&](Vantor::CloudAuthenticationSystem& system) {
            system.authenticationGroups = {{"Implicit", true, true, false, false, {deviceId}},
                                           {"Explicit", false, true, true, false, {gameCenter}}};
            if (configure)
                configure(system);
        });
    }

    /// Runs frames until `done`, for ten seconds at most; answers `done()`.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end)
            Frames(1);
        return done();
    }

    Devkit::PlayFabBackEnd backEnd;
    Devkit::HttpLoopbackServer server;
    std::optional<MessageLog> messages;
    std::shared_ptr<Vantor::DeviceIdAuthenticator> deviceId;
    std::shared_ptr<Vantor::GameCenterAuthenticator> gameCenter;
};

} // namespace CloudTesting
