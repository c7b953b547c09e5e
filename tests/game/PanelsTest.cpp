/*
 * Runs the game's panels without a screen, on small packages written as JSON into a temporary
 * folder. The fixture writes the packages before it creates the application and resets the UI root
 * after each test. Message box tests go through the shared UI handler and simulated clicks, while
 * the extraction and logo tests drive a panel object directly. Results are read from the
 * components' texts, values and urls, and from what is left under the root.
 */
#include "corvane/core/Environment.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIHandler.h"
#include "runtime/Application.h"
#include "runtime/io/Input.h"
#include "runtime/io/Log.h"
#include "support/Paths.h"
#include "uikit/GRoot.h"
#include "uikit/UIPackage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

struct Panels : testing::Test
{
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;

    Panels()
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/resources/ui/extractpanel/extractpanel.json", R"({"name":"extractpanel","components":{
            "main":{"width":800,"height":600,"children":[{"name":"progress","type":"progress"},
                   {"name":"run_tip","type":"text"},{"name":"title_tip","type":"text"}]}}})");
        // The component names here are the ones the tests look up and click. The controller has
        // two pages, and the handler shows the box with either one or two buttons.
        folder.Write("package/resources/ui/msgboxpanel/msgboxpanel.json", R"({"name":"msgboxpanel","components":{
            "main":{"width":600,"height":400,"children":[{"name":"content","type":"text"},
                   {"name":"confirm","type":"button"},{"name":"cancel","type":"button"},{"name":"close","type":"button"}],
                   "controllers":[{"name":"bt_controller","pages":2}]}}})");
        // There is deliberately no logo4, so that counting has a gap to stop at before logo5.
        folder.Write("package/resources/ui/logopanel/logopanel.json", R"({"name":"logopanel","components":{
            "main":{"children":[{"name":"loader_logo","type":"loader"}]}},"items":["logo1","logo2","logo3","logo5"]})");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }
    // Runs before the members go, so the UI root is reset while the application still exists.
    ~Panels() override { UiKit::GRoot::Reset(); }

    // Gives "(closed)" when the handler holds no message box, so one comparison checks both the
    // text and whether the box is open.
    std::string Text(const std::string& child) const
    {
        const auto box = Game::UIHandler::Instance().FindUI<Game::MsgboxPanel>();
        return box ? box->Component()->GetChild<UiKit::GTextField>(child)->text() : "(closed)";
    }
};

} // namespace

TEST_F(Panels, TheExtractionPanelShowsItsProgress)
{
    Game::ExtractPanel panel;
    ASSERT_TRUE(panel.Initialize());
    const auto bar = panel.Component()->GetChild<UiKit::GProgressBar>("progress");
    const auto tip = panel.Component()->GetChild<UiKit::GTextField>("run_tip");
    EXPECT_EQ(tip->text(), "Game resources releasing, no data cost...");
    // The package gives the component a width of 800, but the panel is expected to take the root's
    // width.
    EXPECT_EQ(panel.Component()->width(), UiKit::GRoot::inst()->width());

    // The bar shows a whole percentage: 3 of 4 is 75, and 1 of 3 is cut down to 33. It stops at
    // 100 when the index passes the total, as 5 of 4 would be 125, and a total of 0 counts as
    // finished instead of being divided by.
    const struct
    {
        int index, total;
        double shown;
    } cases[] = {{3, 4, 75}, {5, 4, 100}, {1, 3, 33}, {0, 0, 100}};
    for (const auto& each : cases)
    {
        panel.OnUnzipUpdate(each.index, "a.zip", each.total);
        EXPECT_EQ(bar->value(), each.shown) << each.index << "/" << each.total;
    }
    panel.OnProgressUpdate(2, "b.zip", 7);
    EXPECT_EQ(tip->text(), "Game resources decompressing, no data cost...(2/7)");
    // The flag is global, so it is put back straight after the call, before an expectation is
    // checked. The file name appears in the text only while it is set.
    CorvaneEngine::Environment::DEBUG_MODE = true;
    panel.OnProgressUpdate(2, "b.zip", 7);
    CorvaneEngine::Environment::DEBUG_MODE = false;
    EXPECT_EQ(tip->text(), "Game resources decompressing, no data cost...(2/7(b.zip))");

    // Cleanup has to undo both halves of Initialize: the component leaves the root, and the
    // package is unloaded.
    panel.Cleanup();
    EXPECT_TRUE(UiKit::GRoot::inst()->children().empty());
    EXPECT_FALSE(UiKit::UIPackage::GetByName("extractpanel"));
}

TEST_F(Panels, TheMessageBoxRunsTheActionOfItsButtonThenCloses)
{
    auto& handler = Game::UIHandler::Instance();
    std::string ran;
    // `close` stands for the mildest answer the box offers: with one button it runs the confirm
    // action, with two the cancel action.
    const struct
    {
        bool twoButtons;
        const char* click;
        const char* expected;
    } cases[] = {
        {false, "close", "confirm"}, {false, "confirm", "confirm"}, {true, "close", "cancel"},
        {true, "cancel", "cancel"},  {true, "confirm", "confirm"},
    };
    for (const auto& each : cases)
    {
        // Cleared each round, so that an action left from the round before cannot pass for this
        // one.
        ran.clear();
        if (each.twoButtons)
            handler.ShowConfirmAndCancelMessageBox(
                "text", [&] { ran = "confirm"; }, [&] { ran = "cancel"; });
        else
            handler.ShowConfirmMessageBox("text", [&] { ran = "confirm"; });
        EXPECT_EQ(Text("content"), "text");
        // The click goes in by the child's name, through the input system, instead of calling the
        // button's handler.
        EXPECT_TRUE(Runtime::Input::Click(each.click)) << "the player's finger finds the shown button";
        EXPECT_EQ(ran, each.expected) << each.click;
        EXPECT_EQ(Text("content"), "(closed)");
    }
    EXPECT_FALSE(Runtime::Input::Click("confirm")) << "no box is shown";
}

TEST_F(Panels, ASecondMessageWhileOneIsOpenReusesTheBox)
{
    auto& handler = Game::UIHandler::Instance();
    std::string ran;
    handler.ShowConfirmAndCancelMessageBox(
        "first", [&] { ran = "first"; }, [] {});
    // The second call must replace the first one's action as well as its text; otherwise the click
    // would run "first".
    handler.ShowConfirmAndCancelMessageBox(
        "second", [&] { ran = "second"; }, [] {});
    EXPECT_EQ(UiKit::GRoot::inst()->children().size(), 1u);
    EXPECT_EQ(Text("content"), "second");
    Runtime::Input::Click("confirm");
    EXPECT_EQ(ran, "second");
}

TEST_F(Panels, WithoutItsPackageAPanelAnswersFalseAndNoBoxIsShown)
{
    // The fixture has already written the package, so it is taken away before a panel tries to
    // load it.
    std::filesystem::remove(folder / "package/resources/ui/msgboxpanel/msgboxpanel.json");
    Game::MsgboxPanel panel;
    EXPECT_FALSE(panel.Initialize());
    // The handler must cope with a panel that fails to initialize, and must not keep it, which the
    // lookup below checks.
    Game::UIHandler::Instance().ShowConfirmMessageBox("检测到文件损坏，请重登游戏。", [] {});
    EXPECT_FALSE(Game::UIHandler::Instance().FindUI<Game::MsgboxPanel>());
}

TEST_F(Panels, TheLogosShowInTurnUpToTheFirstMissingNumber)
{
    Game::LogoPanel panel;
    ASSERT_TRUE(panel.Initialize());
    // Counting starts at logo1 and ends at the first number that is missing, so logo5 is not
    // reached.
    EXPECT_EQ(panel.LogoNum(), 3);
    std::vector<std::string> shown;
    // One round more than there are logos, to show that the fourth call wraps round to logo1.
    for (int i = 0; i < 4; ++i)
    {
        panel.ShowNextLogo();
        shown.push_back(panel.Loader()->url());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"ui://logopanel/logo1", "ui://logopanel/logo2", "ui://logopanel/logo3",
                                               "ui://logopanel/logo1"}));
}
