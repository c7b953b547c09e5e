/*
 * Loads a scene whose JSON names a View component by its class, destroys the object that carries
 * it, and compares the captured info log with the expected life-cycle messages in order.
 */
#include "LogCapture.h"
#include "corvane/CorvaneTypes.h"
#include "runtime/Application.h"
#include "runtime/types/RuntimeTypes.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

TEST(View, SceneDataMayNameItAndItLogsItsMoments)
{
    Runtime::RegisterTypes();
    CorvaneEngine::RegisterTypes();
    Testing::TemporaryFolder folder;
    folder.Write("package/scenes/MAIN.json", R"({"objects":[{"name":"V","components":[{"class":"View"}]}]})");
    Testing::LogCapture log;
    {
        // The application ends with this inner scope, before the log is read, so a surplus message
        // from its teardown would also break the exact comparison.
        Runtime::Application application({folder / "package", folder / "home"});
        application.LoadScene("MAIN");
        application.RunFrame(0.1);
        application.GetWorld().Destroy(*application.GetWorld().Find("V"));
        application.RunFrame(0.1);
    }
    EXPECT_EQ(log.Of(Runtime::LogType::Info), (std::vector<std::string>{"View Awake", "View OnEnable", "View Start",
                                                                        "View OnDisable", "View OnDestroy"}));
}
