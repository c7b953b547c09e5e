// Scripts reach the helpers, the version record and the extractor under their own names.

#include "bindings/Bindings.h"
#include "corvane/assets/Archiver.h"
#include "corvane/core/Resource.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "script/State.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

namespace
{

struct Scripts : testing::Test
{
    // Members are destroyed in reverse order, so the Lua state goes first, then the application,
    // and the folder outlives both.
    Testing::TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    Script::State lua;

    Scripts()
    {
        folder.Write("package/app.json", "{}");
        application =
            std::make_unique<Runtime::Application>(Runtime::ApplicationSettings{folder / "package", folder / "home"});
        Bindings::BindAll(lua);
    }
    // This body runs before the members are destroyed, so the archiver goes while the Lua state
    // and the application still exist.
    ~Scripts() override { CorvaneEngine::Archiver::Destroy(); }

    std::string Run(const std::string& chunk) { return lua.Run<std::string>(chunk, "test"); }
};

} // namespace

TEST_F(Scripts, UseTheFileHelpers)
{
    lua.Run("root = '" + folder.Path() + "'", "root");
    // The digest of the copied file must equal the digest of the text 'abc', which shows that the
    // write and the copy kept its three bytes. Neither a nor c exists beforehand, so both calls
    // also have to make their folder.
    EXPECT_EQ(Run("local H = Game.ExpressionHelper\n"
                  "H.WriteAllTextByPath(root .. '/a/b.txt', 'abc')\n"
                  "H.CopyFile(root .. '/a/b.txt', root .. '/c/d.txt')\n"
                  "return H.GetFileMD5(root .. '/c/d.txt') .. ' ' .. H.GetFileSize(root .. '/c/d.txt') .. ' ' ..\n"
                  "    tostring(H.IsFileExists(root .. '/none')) .. ' ' .. H.GetMD5Hash('abc')"),
              "900150983cd24fb0d6963f7d28e17f72 3 false 900150983cd24fb0d6963f7d28e17f72");
    EXPECT_NE(Run("local ok, message = pcall(Game.ExpressionHelper.MoveFileByPath, root .. '/none', root .. '/x')\n"
                  "return tostring(ok) .. ' ' .. message")
                  .find("false"),
              std::string::npos);
}

TEST_F(Scripts, ReadAndWriteTheVersionRecord)
{
    // Revise starts at 0 and ends at 4, through a plain assignment instead of SetProperty. The
    // framework field refuses to be set, so pcall gives false and the framework name stays at
    // 1.2.4. The names put an underscore before the letter, the saved file a dot.
    EXPECT_EQ(Run("local V = CorvaneEngine.Version\n"
                  "V.SetProperty(V.FIELD_NAME.APPLICATION_MINOR, 3)\n"
                  "V.SetProperty('APPLICATION_LETTER', 'RC')\n"
                  "V.APPLICATION_REVISE = V.APPLICATION_REVISE + 4\n"
                  "V.Save()\n"
                  "local ok = pcall(V.SetProperty, 'FRAMEWORK_MAJOR', 2)\n"
                  "return V.ApplicationVersionName() .. ' ' .. V.FrameworkVersionName() .. ' ' .. tostring(ok)"),
              "1.3.4.20180101_RC 1.2.4.20190918_RC false");
    EXPECT_EQ(folder.Read("home/files/zentha/version.txt"), "1.3.4.20180101.RC");
}

TEST_F(Scripts, HearTheExtractorWithAFunctionThatAlsoLeavesIt)
{
    folder.Write("home/files/zentha/assets.txt", "a|1|1|0\n");
    Runtime::Log::SetEcho(false);
    // The first check calls f once with kind 4, no text and size 0, and tostring is needed because
    // Lua cannot join nil to a string. The second check adds nothing, so removal must recognise f
    // as the function that was added.
    EXPECT_EQ(Run("local A = CorvaneEngine.Archiver\n"
                  "local heard = {}\n"
                  "local function f(kind, id, text, size) heard[#heard + 1] = kind .. tostring(text) .. size end\n"
                  "A.Instance():AddExtractResourceHandler(f)\n"
                  "A.Instance():CheckExtractResource()\n"
                  "A.Instance():RemoveExtractResourceHandler(f)\n"
                  "A.Instance():CheckExtractResource()\n"
                  "return table.concat(heard, ',') .. ' ' .. A.EXTRACT_TYPE.COMPLETED"),
              "4nil0 4");
    Runtime::Log::SetEcho(true);
}
