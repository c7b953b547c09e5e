// The sample through the real packer and player: a scene comes from a bundle beside the main scene, its progress told
// frame by frame.

#include "PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <string>

TEST(Arena, TheSampleLoadsABundledSceneBesideItsMainSceneAndTellsItsProgress)
{
    Testing::TemporaryFolder folder;
    const std::string package = folder / "package.zip";
    ASSERT_EQ(Testing::PackSample(package), 0);

    const auto run = Testing::RunPlayer(
        {"--package", package, "--home", folder / "home", "--step", "0.0166667", "--frames", "5000000"},
        "zentha-sample");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::size_t at = 0;
    for (const char* line : {"sample: the scene Arena loads from the bundle arena, beside the main scene",
                             "sample: the scene Arena starts to load", "sample: the scene Arena has loaded 45%",
                             "sample: the scene Arena has loaded 90%",
                             "sample: the scene Arena is in and active (Arena); its floor lies at height 0.5"})
    {
        at = run.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << "in order: " << line << "\n" << run.output;
    }
}
