/*
 * Shuts the engine down while an upload on a worker thread waits for a silent server, and checks
 * that the upload then returns through its failure callback with "stop".
 */
#include "EngineFixture.h"
#include "corvane/network/HttpUploader.h"
#include "support/HttpTestServer.h"

using namespace CorvaneEngine;
using Server = Testing::HttpTestServer;

namespace
{

struct UploadThreads : Testing::Engine
{
    Server server;

    UploadThreads() { Boot(); }
    ~UploadThreads() override { ThreadManager::JoinWorkers(); }
};

} // namespace

TEST_F(UploadThreads, QuittingEndsAnUploadThatWaitsForItsServerOnItsFailurePath)
{
    Server::Reply silent;
    silent.neverAnswer = true;
    server.Serve("/upload", silent);
    auto uploader = std::make_shared<HttpUploader>();
    uploader->fileNamePath = folder.Write("upload.bin", "content");
    uploader->url = server.Url("/upload");
    uploader->saveName = "upload.bin";

    std::optional<std::string> success, failure;
    // The worker shares ownership of the uploader but only borrows the two results, so it must be
    // joined before they go out of scope.
    ThreadManager::RunAsync([uploader, &success, &failure] {
        uploader->Upload([&](const std::string& text) { success = text; },
                         [&](const std::string& text) { failure = text; });
    });
    // Ensures that the shutdown meets an upload already waiting for its reply.
    server.WaitForRequest(0);

    World().Shutdown();
    ThreadManager::JoinWorkers();
    EXPECT_EQ(success, std::nullopt);
    EXPECT_EQ(failure, "stop");
}
