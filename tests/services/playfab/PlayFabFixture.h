#pragma once

#include "devkit/HttpLoopbackServer.h"
#include "devkit/PlayFabBackEnd.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "services/playfab/PlayFabClientAPI.h"
#include "services/playfab/PlayFabSettings.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace PlayFabTesting
{

/// The back end on a loopback port, and an application whose client talks to it.
class PlayFabFixture : public testing::Test
{
protected:
    PlayFabFixture() { backEnd.Serve(server); }

    void SetUp() override
    {
        folder.Write("package/app.json", "{}");
        Services::PlayFabSettings::TitleId = backEnd.TitleId();
        Services::PlayFabSettings::BaseUrl = server.Url("");
        Services::PlayFabSettings::staticPlayer.ForgetAllCredentials();
    }

    void Start()
    {
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }
    std::int64_t Frame()
    {
        application->RunFrame(0.02);
        return application->GetWorld().GetClock().FrameCount();
    }
    /// Runs frames until `done`, for ten seconds at most; answers `done()`.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end)
            Frame();
        return done();
    }
    /// -1 while the application ends.
    std::int64_t FrameCount() const { return application ? application->GetWorld().GetClock().FrameCount() : -1; }

    /// Logs in with a new account of this custom id; answers its id.
    std::string LogIn(const std::string& customId = "device-1")
    {
        std::optional<std::string> id;
        Services::PlayFabClientAPI::LoginWithCustomID(
            {customId, true}, [&](const Services::LoginResult& result) { id = result.PlayFabId; },
            [](const Services::PlayFabError& error) { ADD_FAILURE() << error.GenerateErrorReport(); });
        EXPECT_TRUE(RunUntil([&] { return id.has_value(); }));
        return id.value_or("");
    }

    // The server goes first, so that no connection still reaches the back end.
    Devkit::PlayFabBackEnd backEnd;
    Devkit::HttpLoopbackServer server;
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
};

} // namespace PlayFabTesting
