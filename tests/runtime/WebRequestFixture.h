#pragma once

#include "runtime/Application.h"
#include "runtime/io/WebRequest.h"
#include "support/HttpTestServer.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <memory>

namespace Testing
{

/// An application with a package, beside a loopback server.
struct WebRequests : testing::Test
{
    TemporaryFolder folder;
    HttpTestServer server;
    std::unique_ptr<Runtime::Application> application;

    WebRequests()
    {
        folder.Write("package/app.json", "{}");
        folder.Write("package/assets/conf/version.txt", "1.0.2.3.4");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }

    // The main thread's loop: frames run until the request is done.
    std::shared_ptr<Runtime::WebRequest> Finish(const std::shared_ptr<Runtime::WebRequest>& request)
    {
        request->SendWebRequest();
        EXPECT_TRUE(StepUntil([&] { application->RunFrame(1.0 / 60); }, [&] { return request->IsDone(); }));
        return request;
    }
};

} // namespace Testing
