// The README's own package, taken from README.md as it is printed there, packed and played by the real programs:
// what a reader copies must run, and must print what the README says it prints.

#include "base/Files.h"
#include "end_to_end/PlayerRun.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace
{

using Testing::Quote;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The section of the README that shows a package of one's own: its files, its commands and what it prints.
struct Example
{
    std::map<std::string, std::string> files; // path -> content
    std::vector<std::string> commands;        // the lines that run a program of the build
    std::vector<std::string> prints;          // the lines that the README says the game prints
};

Example ReadExample()
{
    const std::string readme = Base::ReadFile(Testing::SourcePath("README.md"));
    const auto begin = readme.find("## How to run your own package");
    EXPECT_NE(begin, std::string::npos);
    const std::string section = readme.substr(begin, readme.find("\n## ", begin + 1) - begin);
    Example example;
    const std::regex file(R"(<!-- file: (\S+) -->\n```[a-z]*\n([^`]*)```\n)");
    for (std::sregex_iterator it(section.begin(), section.end(), file), end; it != end; ++it)
        example.files[(*it)[1]] = (*it)[2];
    const std::regex shell(R"(```sh\n([^`]*)```)");
    if (std::smatch found; std::regex_search(section, found, shell))
        for (const auto& line : Lines(found[1]))
            if (line.starts_with("$B/"))
                example.commands.push_back(line);
    const std::regex prints(R"(the game prints:\n\n```\n([^`]*)```)");
    if (std::smatch found; std::regex_search(section, found, prints))
        example.prints = Lines(found[1]);
    return example;
}

struct Readme : testing::Test
{
    Testing::TemporaryFolder folder;
    Example example = ReadExample();

    void Write() const
    {
        for (const auto& [path, content] : example.files)
            folder.Write(path, content);
    }

    // Runs the README's commands in its folder, as a reader would, and answers what they wrote.
    std::string RunCommands() const
    {
        const std::string programs = std::filesystem::path(Testing::ProgramPath("zentha")).parent_path().string();
        std::string output;
        for (const auto& line : example.commands)
        {
            const std::string command = "cd " + Quote(folder.Path()) + " && B=" + Quote(programs) + " && " + line +
                                        " >" + Quote(folder / "out") + " 2>&1";
            const int status = std::system(command.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line << "\n" << folder.Read("out");
            output += folder.Read("out");
        }
        return output;
    }
};

} // namespace

TEST_F(Readme, ItsOwnPackageRunsAsPrintedAndPrintsWhatItSays)
{
    ASSERT_EQ(example.files.size(), 5U) << "the README's files";
    ASSERT_EQ(example.commands.size(), 2U) << "the packer and the player";
    ASSERT_FALSE(example.prints.empty());
    Write();
    const auto output = RunCommands();
    const auto lines = Lines(output);
    for (const auto& printed : example.prints)
        EXPECT_NE(std::find(lines.begin(), lines.end(), printed), lines.end()) << printed << "\n" << output;

    // Its errors are the engine's own lines that every start writes; nothing the game did.
    const std::set<std::string> ownLines = {"E init", "E login", "E 开始请求 mAssetStreamsVersionText",
                                            "E 获得mAssetStreamsVersionText",
                                            "E Intro Video Player not assigned in GameLaunchManager!"};
    for (const auto& line : lines)
    {
        if (line.starts_with("E ") || line.starts_with("W "))
        {
            EXPECT_TRUE(ownLines.contains(line) || line.starts_with("W The package has no extraction panel")) << line;
        }
    }
    EXPECT_TRUE(folder.Has("home/files/mygame/assets.txt")) << "the data folder is the one that the scene names";
}

TEST_F(Readme, ItsOwnPackageGrowsByAPaymentAndSaysHowManyScriptErrorsItKeptQuiet)
{
    Write();
    // The first hour's changes: the timer buys something, the SDK's reply comes back, and a handler fails.
    folder.Write("my-game/resources/outside-replies.jsonl",
                 R"({"sdk":"publisher","method":"play","after":5,"text":"{\"funcName\":\"play\",\"result\":)"
                 R"({\"code\":0,\"msg\":\"ok\",\"content\":{\"gameOrderSn\":\"o1\",\"cPExtra\":\"g1\"}}}"})"
                 "\n");
    folder.Write("my-game/Lua/game/main.lua", example.files.at("my-game/Lua/game/main.lua") + R"(
function CE.TimerHandler.OnSchedule(session)
    CorvaneEngine.SdkManager.Instance:StartPurchase("com.zorvik.morthaven.onceGift06", "g1", "o1")
end

function CE.FUNCTION.SDK_MANAGER.ExtendFuncCallBack(text)
    print("the payment answers " .. text)
    Runtime.Application.Quit()
    error("a fault after the payment")
end
)");
    const auto output = RunCommands();
    EXPECT_NE(output.find("\nthe payment answers Purchase|Success|o1|g1|0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("W 1 error of the scripts was caught and not written to this log"), std::string::npos)
        << output;
}
