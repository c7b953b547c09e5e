// The sample's field through the real packer and player: the path of its unit goes around the rock, and the unit
// walks it to its end.

#include "PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(Walk, TheSamplesUnitWalksAroundTheRockWhereAStraightWalkStopsBeforeIt)
{
    Testing::TemporaryFolder folder;
    const std::string package = folder / "package.zip";
    // The player below opens this package, so a failed packing ends the test here.
    ASSERT_EQ(Testing::PackSample(package), 0);

    const auto run = Testing::RunPlayer(
        {"--package", package, "--home", folder / "home", "--step", "0.0166667", "--frames", "5000000"},
        "zentha-sample");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& output = run.output;

    const std::string path = "sample: the path from (-4.0, 0.0) to (4.0, 0.0) goes around the rock: ";
    const auto at = output.find(path);
    ASSERT_NE(at, std::string::npos) << output;
    // The slice starts after the prefix and stops before the newline that ends the message, so
    // later output cannot add to the corners.
    const std::string corners = output.substr(at + path.size(), output.find('\n', at) - at - path.size());
    EXPECT_TRUE(corners.starts_with("(-4.0, 0.0) ")) << corners;
    EXPECT_TRUE(corners.ends_with(" (4.0, 0.0)")) << corners;
    // Each point prints one opening bracket, so four means the two ends and at least two corners
    // between them.
    EXPECT_GE(std::count(corners.begin(), corners.end(), '('), 4) << "a corner on either side of the rock: " << corners;
    // The centre of the unit stops short of the face by the radius: -1 - 0.5 = -1.5.
    EXPECT_NE(output.find("sample: walking straight at the rock, a unit stops at (-1.5, 0.0)"), std::string::npos)
        << "the rock's face at -1, less the agent's radius\n"
        << output;
    EXPECT_NE(output.find("sample: the unit walks, now at"), std::string::npos) << output;
    EXPECT_NE(output.find("sample: the unit has arrived at (4.0, 0.0)"), std::string::npos) << output;
    // The newline belongs to the match, otherwise a count such as 12 would pass as 1.
    EXPECT_NE(output.find("sample: units of camp 1 within 1 m of the goal: 1\n"), std::string::npos) << output;
}
