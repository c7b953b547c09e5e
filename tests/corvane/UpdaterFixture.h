#pragma once

#include "EngineFixture.h"
#include "base/Digest.h"
#include "base/Files.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "corvane/update/Updater.h"
#include "corvane/update/Version.h"
#include "support/HttpTestServer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Testing
{

/// A booted engine beside a loopback version and resource server, with the updater's results and download events
/// noted as "TYPE text" and "TYPE size/total".
struct Updating : Engine
{
    using Updater = CorvaneEngine::Updater;

    HttpTestServer server;
    std::shared_ptr<Updater> updater;
    std::vector<std::string> results;
    std::vector<std::string> events;

    Updating()
    {
        Boot();
        CorvaneEngine::Environment::RESOURCE_AUTHENTICATION_URL = server.Url("/version");
        updater = Updater::Instance();
        updater->AddDownloadResourceHandler(
            this, [this](Updater::DOWNLOAD_EVENT type, std::int64_t size, std::int64_t total) {
                static const char* names[] = {"UNKNOWN", "START", "PROGRESS", "ERROR", "END"};
                events.push_back(std::string(names[static_cast<int>(type)]) + " " + std::to_string(size) + "/" +
                                 std::to_string(total));
            });
    }
    ~Updating() override
    {
        updater->RemoveDownloadResourceHandler(this);
        Updater::Destroy();
    }

    static std::string Data() { return CorvaneEngine::Resource::DATA_PATH(); }
    static std::string InData(const std::string& name) { return Data() + "/" + name; }
    static bool HasInData(const std::string& name) { return std::filesystem::exists(InData(name)); }
    static std::string ReadData(const std::string& name)
    {
        return HasInData(name) ? Base::ReadFile(InData(name)) : std::string("<none>");
    }
    static void WriteData(const std::string& name, const std::string& text)
    {
        Base::WriteFileAtomically(InData(name), text);
    }

    /// Serves a file under "/res" and answers its list line.
    std::string ServeFile(const std::string& name, const std::string& body, int lvl)
    {
        server.Serve("/res/" + name, HttpTestServer::Reply::Text(body));
        return name + "|" + Base::Md5Hex(body) + "|" + std::to_string(body.size()) + "|" + std::to_string(lvl);
    }

    bool Frames(const std::function<bool()>& done)
    {
        return StepUntil([&] { Frame(); }, done);
    }

    /// One whole check, from its start to its one result, plus a frame to show that nothing follows it.
    void Check()
    {
        results.clear();
        auto routine = updater->IECheckResVersionCode([this](Updater::UPDATE_TYPE type, const std::string& text) {
            results.push_back(std::to_string(static_cast<int>(type)) + " " + text);
        });
        facade->ThreadManager()->StartRoutine(std::move(routine));
        ASSERT_TRUE(Frames([&] { return !results.empty(); }));
        Frame();
        Frame();
    }

    bool RunEnded() const
    {
        return !events.empty() && (events.back().starts_with("END") || events.back().starts_with("ERROR"));
    }

    /// A run up to `lvl`, until it reports its end.
    void Download(int lvl)
    {
        events.clear();
        updater->Start(lvl);
        ASSERT_TRUE(Frames([&] { return RunEnded(); }));
        Frame();
    }
};

} // namespace Testing
