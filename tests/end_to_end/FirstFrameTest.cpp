// The controller's first frame and the pointer, through the real player: the screen is kept awake, and a press that
// starts over a shown button belongs to the UI while one beside it reaches the world.

#include "PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

// Builds a small package in a temporary folder, runs the player on it with a list of pointer
// events, and judges the outcome from the lines that the package's Lua prints. The Lua prints the
// sleep settings and shows the button once at startup, then reports world presses and releases on
// its updates. The second release makes it quit, so the run ends by itself and the test can count
// the printed lines.
struct FirstFrame : testing::Test
{
    Testing::TemporaryFolder folder;

    FirstFrame()
    {
        // The pointer positions in the test depend on this height: the button's top edge lies at
        // 1920 - 100 = 1820 from the bottom. A change here has to be carried into the view's size
        // and the input as well.
        folder.Write("package/app.json", R"({"device":{"screenWidth":1080,"screenHeight":1920}})");
        folder.Write("package/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha"}]},
            {"name":"Main Camera","tag":"MainCamera","components":[{"class":"Camera"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        folder.Write("package/resources/conf/version.txt", "1.0.0.20260101.RC");
        folder.Write("package/resources/conf/envconf.txt", "LuaBundleMode=0\nOpenSDK=0\n");
        folder.Write("package/assets/assets.txt", "");
        folder.Write("package/assets/zipassets.txt", "");
        // A button 200 by 100 at (100, 100) from the top left, in a view as large as the screen.
        folder.Write("package/resources/ui/hud/hud.json", R"({"name":"hud","components":{"main":{
            "width":1080,"height":1920,
            "children":[{"name":"go","type":"button","x":100,"y":100,"width":200,"height":100}]}}})");
        // main.lua assigns functions into CE.Director as it loads, so this table has to exist by
        // then.
        folder.Write("package/Lua/corvane/corvane.lua", "CE = {Director = {}}");
        // Releases are counted wherever they happen, since the quit waits for the second: with the
        // one over the button unreported, the count would stop at 1.
        folder.Write("package/Lua/game/main.lua", R"(
            local releases = 0
            function CE.Director.OnStartup()
                print("sleep timeout " .. Runtime.Screen.sleepTimeout .. ", never sleep " ..
                      Runtime.SleepTimeout.NeverSleep)
                UiKit.UIPackage.AddPackage("ui/hud/hud")
                UiKit.GRoot.inst():AddChild(UiKit.UIPackage.CreateObject("hud", "main"))
                print("ready")
            end
            function CE.Director.OnUpdate()
                local touch = CorvaneEngine.Facade.SharedInstance().TouchManager
                local at = touch:GetMousePosition()
                if touch:IsMousePressed() then print("world press at " .. at.x .. "," .. at.y) end
                if touch:IsMouseReleased() then
                    print("release at " .. at.x .. "," .. at.y)
                    releases = releases + 1
                    if releases == 2 then Runtime.Application.Quit() end
                end
            end)");
    }
};

} // namespace

TEST_F(FirstFrame, KeepsTheScreenAwakeAndLeavesAPressOverAShownButtonToTheUi)
{
    // Screen pixels count from the bottom: the button spans y 1720..1820, and y 1500 is below it.
    folder.Write("input.jsonl", "{\"frame\":400,\"pointer\":\"down\",\"x\":150,\"y\":1770}\n"
                                "{\"frame\":401,\"pointer\":\"up\",\"x\":150,\"y\":1770}\n"
                                "{\"frame\":403,\"pointer\":\"down\",\"x\":150,\"y\":1500}\n"
                                "{\"frame\":404,\"pointer\":\"up\",\"x\":150,\"y\":1500}\n");
    // At 0.02 s a frame, the press at frame 400 comes 8 s into game time, which leaves the startup
    // room to finish.
    const auto run = Testing::RunPlayer({"--package", folder / "package", "--home", folder / "home", "--step", "0.02",
                                         "--frames", "2000", "--input", folder / "input.jsonl"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Without a ready line the left side is npos, the largest value, and this fails. A missing
    // release passes here and is caught by the counts below.
    ASSERT_LT(run.output.find("\nready\n"), run.output.find("release at")) << "the presses came before the start";
    EXPECT_EQ(Testing::Count(run.output, "\nsleep timeout -1, never sleep -1\n"), 1) << run.output;
    // Counts presses at any position, so that with the exact match below it rules out a report of
    // the press at 1770.
    EXPECT_EQ(Testing::Count(run.output, "world press"), 1) << run.output;
    EXPECT_EQ(Testing::Count(run.output, "\nworld press at 150,1500\n"), 1) << run.output;
    EXPECT_EQ(Testing::Count(run.output, "\nrelease at 150,1770\n"), 1) << "a release over the UI is still recorded";
    EXPECT_EQ(Testing::Count(run.output, "\nrelease at 150,1500\n"), 1) << run.output;
}
