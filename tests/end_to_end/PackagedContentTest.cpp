// Bundles that only the package holds, through the real player: where the resource manager falls back to the
// packaged content, it reads the package's "assets/" folder, as the first-run extraction does, also inside a zip.

#include "PlayerRun.h"
#include "base/Files.h"
#include "base/Zip.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace
{

std::string Bundle(const std::string& name, const std::string& content)
{
    Base::ZipWriter bundle;
    bundle.Add(name, content);
    return bundle.Finish();
}

struct PackagedContent : testing::Test
{
    Testing::TemporaryFolder folder;
    std::map<std::string, std::string> files;

    // Packs scripts that load a bundle in both ways and say what they found; the bundle and the manifest are only
    // in the package's "assets/".
    PackagedContent()
    {
        folder.Write("password.txt", "e2e-password\n");
        folder.Write("content/app.json", "{}");
        folder.Write("content/scenes/MAIN.json", R"({"objects":[
            {"name":"MAIN_SETTING","components":[{"class":"GameSetting","ApplicationName":"zentha",
                                                  "LuaBundlePassword":"e2e-password"}]},
            {"name":"MAIN_CONTROLLER","components":[{"class":"GameController"}]}]})");
        folder.Write("content/resources/conf/version.txt", "1.0.0.20260101.RC");
        folder.Write("content/resources/conf/envconf.txt", "LuaBundleMode=1\nOpenSDK=0\n");
        folder.Write("content/Lua/corvane/corvane.lua", "CE = {Director = {}}");
        folder.Write("content/Lua/game/main.lua", R"(
            function CE.Director.OnStartup()
                local resources = CorvaneEngine.Facade.SharedInstance().ResourceManager
                print("at once: " .. tostring(resources:LoadBundleFromFile("greeting") ~= nil))
                resources:LoadTemplates("greeting", {"hello"}, function(assets)
                    print("queued: " .. (assets[1] and assets[1].text or "nothing"))
                    Runtime.Application.Quit()
                end, true)
            end)");
        const std::string command = Testing::Quote(Testing::ProgramPath("zentha-pack")) + " " +
                                    Testing::Quote(folder / "content") + " " + Testing::Quote(folder / "packed") +
                                    " --password-file " + Testing::Quote(folder / "password.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        const std::filesystem::path packed = folder / "packed";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(packed))
            if (entry.is_regular_file())
                files[entry.path().lexically_relative(packed).generic_string()] = Base::ReadFile(entry.path());
        files["assets/StreamingAssets"] = Bundle("AssetBundleManifest.json", R"({"greeting.assetpack":[]})");
        files["assets/greeting.assetpack"] = Bundle("hello.txt", "hello from the package");
    }

    // The package as a folder or as a zip file.
    std::string Package(bool zipped)
    {
        if (!zipped)
        {
            for (const auto& [name, content] : files)
                folder.Write("package/" + name, content);
            return folder / "package";
        }
        Base::ZipWriter zip;
        for (const auto& [name, content] : files)
            zip.Add(name, content);
        zip.Save(folder / "package.zip");
        return folder / "package.zip";
    }
};

} // namespace

TEST_F(PackagedContent, ABundleOnlyInThePackageLoadsOnEveryPlatformThatFallsBackToIt)
{
    const struct
    {
        const char* platform;
        bool zipped;
        bool found;
    } cases[] = {
        {"ios", true, true},
        // The platform's names for the folder, "Raw" on iOS and "StreamingAssets" elsewhere, are not the package's.
        {"ios", false, true},
        {"windows", false, true},
        // Android reads bundles from the data folder only.
        {"android", true, false},
    };
    int at = 0;
    for (const auto& each : cases)
    {
        // The scripts quit once they have seen the bundle; the limit only has to outlast a loaded machine's extraction.
        const auto run =
            Testing::RunPlayer({"--package", Package(each.zipped), "--home", folder / ("home" + std::to_string(++at)),
                                "--platform", each.platform, "--step", "0.02", "--frames", "5000000"});
        EXPECT_EQ(run.status, 0) << run.errors;
        const std::string context = std::string(each.platform) + (each.zipped ? " zip\n" : " folder\n") + run.output;
        EXPECT_NE(run.output.find(each.found ? "\nat once: true\n" : "\nat once: false\n"), std::string::npos)
            << context;
        EXPECT_NE(run.output.find(each.found ? "\nqueued: hello from the package\n" : "\nqueued: nothing\n"),
                  std::string::npos)
            << context;
        EXPECT_EQ(Testing::Count(run.output, "E The data folder"), 0) << context;
    }
}
