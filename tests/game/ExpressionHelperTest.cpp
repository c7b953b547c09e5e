/*
 * Runs the file and digest helpers on real files in a temporary folder and checks both what is
 * left on disk and what is logged. The fixture starts an application for a chosen platform and
 * collects each log message, because several helpers report a failure as a warning instead of
 * throwing. Moves and failed digest reads do throw, so those tests look for the exception. Some
 * tests make file operations fail through a shared fault setting, which has to be cleared before
 * the files are read normally again.
 */
#include "game/helpers/ExpressionHelper.h"

#include "base/Digest.h"
#include "base/Files.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Resource.h"
#include "runtime/Application.h"
#include "runtime/io/Log.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

using Game::ExpressionHelper;
using Testing::TemporaryFolder;

namespace
{

// The MD5 digest of empty input. An empty file must give this value, while a missing file gives an
// empty string.
constexpr const char* noBytes = "d41d8cd98f00b204e9800998ecf8427e";

struct Helpers : testing::Test
{
    TemporaryFolder folder;
    std::unique_ptr<Runtime::Application> application;
    std::vector<std::pair<Runtime::LogType, std::string>> logged;
    // Declared after logged, so it is set up later and disconnected first; the callback never sees
    // a destroyed vector. The text arrives as a view, so it is copied before being stored.
    Base::Connection logging = Runtime::Log::ConnectMessageLogged(
        [this](Runtime::LogType type, std::string_view text) { logged.emplace_back(type, std::string(text)); });

    // Android is the default, where the extracted data lies in the home folder, apart from the
    // package.
    explicit Helpers(Runtime::PlatformKind platform = Runtime::PlatformKind::Android)
    {
        Runtime::Log::SetEcho(false);
        folder.Write("package/app.json", "{}");
        Runtime::ApplicationSettings settings{folder / "package", folder / "home"};
        settings.platform = platform;
        application = std::make_unique<Runtime::Application>(std::move(settings));
    }
    ~Helpers() override { Runtime::Log::SetEcho(true); }

    // Looks at the last message only and gives an empty string if it is not a warning. Tests that
    // repeat an operation clear logged first, or an old warning would count again.
    std::string Warning() const
    {
        return logged.empty() || logged.back().first != Runtime::LogType::Warning ? "" : logged.back().second;
    }
};

struct DesktopHelpers : Helpers
{
    DesktopHelpers() : Helpers(Runtime::PlatformKind::Windows) {}
};

} // namespace

TEST_F(Helpers, MovesIntoNewFoldersAndOverExistingFiles)
{
    folder.Write("a.txt", "a");
    // Neither new nor deeper exists yet, so the move has to make both.
    ExpressionHelper::MoveFileByPath(folder / "a.txt", folder / "new/deeper/b.txt");
    EXPECT_EQ(folder.Read("new/deeper/b.txt"), "a");
    EXPECT_FALSE(folder.Has("a.txt"));

    folder.Write("c.txt", "c");
    ExpressionHelper::MoveFileByPath(folder / "c.txt", folder / "new/deeper/b.txt");
    EXPECT_EQ(folder.Read("new/deeper/b.txt"), "c");
}

// The destination is no longer deleted first: a failed move keeps it.
TEST_F(Helpers, AMoveThatFailsKeepsTheDestination)
{
    folder.Write("b.txt", "b");
    // Unlike CopyFile, a move reports a missing source by throwing.
    EXPECT_THROW(ExpressionHelper::MoveFileByPath(folder / "missing.txt", folder / "b.txt"), Base::FileError);
    EXPECT_EQ(folder.Read("b.txt"), "b");
}

TEST_F(Helpers, WritesBytesAndTextInPlaceOfTheOldFile)
{
    folder.Write("t/old.txt", "a much longer old text");
    // The old text has 22 bytes and the new one 10, five Cyrillic letters of two bytes each in
    // UTF-8. A write that did not cut the file would leave the old tail behind.
    ExpressionHelper::WriteAllTextByPath(folder / "t/old.txt", "новый");
    EXPECT_EQ(folder.Read("t/old.txt"), "новый");
    ExpressionHelper::WriteAllTextByPath(folder / "u/new.txt", "x");
    EXPECT_EQ(folder.Read("u/new.txt"), "x");
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    ExpressionHelper::WriteAllBytesToFile(folder / "t/raw.bin", std::string("\0\1\2", 3));
    EXPECT_EQ(folder.Read("t/raw.bin"), std::string("\0\1\2", 3));
    // An empty path is ignored, without an exception or a warning.
    ExpressionHelper::WriteAllBytesToFile("", "ignored");
    ExpressionHelper::WriteAllTextByPath("", "ignored");
    EXPECT_TRUE(logged.empty());
}

TEST_F(Helpers, AWriteOfTextThatFailsAtAnyStepKeepsTheOldText)
{
    folder.Write("old.txt", "old");
    // Each pass moves the injected fault one step further into the write. A pass without a warning
    // means that the write finished before reaching the fault, which ends the loop.
    for (long step = 0; step < 8; ++step)
    {
        logged.clear();
        Base::FileFaults::FailAfter(step);
        ExpressionHelper::WriteAllTextByPath(folder / "old.txt", "new");
        // Cleared before the file is read back, so the fault cannot hit the check itself.
        Base::FileFaults::Clear();
        if (Warning().empty())
            break;
        EXPECT_TRUE(Warning().starts_with("WriteAllTextByPath==")) << Warning();
        const std::string kept = folder.Read("old.txt");
        // Both whole texts are accepted, because a failure may come before or after the new text
        // takes the old one's place. An empty or partial text is not.
        EXPECT_TRUE(kept == "old" || kept == "new") << step;
    }
    EXPECT_EQ(folder.Read("old.txt"), "new");
}

TEST_F(Helpers, SwallowedFailuresBecomeWarningsNamedAfterTheOperation)
{
    ExpressionHelper::CopyFile("", folder / "x.txt");
    ExpressionHelper::CopyFile(folder / "x.txt", "");
    ExpressionHelper::DeleteFile("");
    ExpressionHelper::DeleteFile(folder / "missing.txt");
    EXPECT_TRUE(logged.empty());

    // The folder for the copy is made before the missing source is noticed, so it exists
    // afterwards although the copy failed. The warning holds the operation, two equals signs and
    // the error's type.
    ExpressionHelper::CopyFile(folder / "missing.txt", folder / "to/copy.txt");
    EXPECT_TRUE(Warning().starts_with("CopyFile==Base.FileError: ")) << Warning();
    EXPECT_TRUE(std::filesystem::is_directory(folder / "to"));

    folder.Write("blocker", "a file where a folder should be");
    // A folder cannot be made below a plain file, so this fails whatever the permissions are.
    ExpressionHelper::CreateFileDirectory(folder / "blocker/inner/file.txt");
    EXPECT_TRUE(Warning().starts_with("CreateFileDirectory==")) << Warning();
    ExpressionHelper::WriteAllTextByPath(folder / "blocker/file.txt", "x");
    EXPECT_TRUE(Warning().starts_with("WriteAllTextByPath==")) << Warning();

    folder.Write("dir/full/inner.txt", "x");
    // A folder that still has content is left alone.
    ExpressionHelper::DeleteFile(folder / "dir/full");
    EXPECT_TRUE(folder.Has("dir/full/inner.txt"));
}

TEST_F(Helpers, CopiesIntoNewFoldersAndDeletes)
{
    folder.Write("a.txt", "a");
    folder.Write("to/b.txt", "old b");
    ExpressionHelper::CopyFile(folder / "a.txt", folder / "to/b.txt");
    ExpressionHelper::CopyFile(folder / "a.txt", folder / "new/c.txt");
    EXPECT_EQ(folder.Read("to/b.txt"), "a");
    EXPECT_EQ(folder.Read("new/c.txt"), "a");
    ExpressionHelper::DeleteFile(folder / "new/c.txt");
    ExpressionHelper::DeleteFileByPath(folder / "to/b.txt");
    // Deleting a file that is not there is no failure, so nothing is logged.
    ExpressionHelper::DeleteFileByPath(folder / "to/none.txt");
    EXPECT_FALSE(folder.Has("new/c.txt"));
    EXPECT_FALSE(folder.Has("to/b.txt"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(Helpers, AnswersDigestsSizesAndPresence)
{
    folder.Write("empty.txt", "");
    folder.Write("abc.txt", "abc");
    EXPECT_EQ(ExpressionHelper::GetFileMD5(folder / "empty.txt"), noBytes);
    EXPECT_EQ(ExpressionHelper::GetMD5Hash(""), noBytes);
    EXPECT_EQ(ExpressionHelper::GetFileMD5(folder / "abc.txt"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ExpressionHelper::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Missing files give an empty digest and size 0. Since an empty file also has size 0, only the
    // digest or IsFileExists tells the two apart.
    EXPECT_EQ(ExpressionHelper::GetFileMD5(folder / "missing.txt"), "");
    EXPECT_EQ(ExpressionHelper::GetFileSize(folder / "abc.txt"), 3);
    EXPECT_EQ(ExpressionHelper::GetFileSize(folder / "missing.txt"), 0);
    EXPECT_TRUE(ExpressionHelper::IsFileExists(folder / "abc.txt"));
    EXPECT_FALSE(ExpressionHelper::IsFileExists(folder / "missing.txt"));
    EXPECT_FALSE(ExpressionHelper::IsFileExists(""));
}

// A file that may be read but not written still has a digest; a failed read names itself.
TEST_F(Helpers, DigestsAReadOnlyFileAndReportsAFailedRead)
{
    const auto path = folder.Write("locked.txt", "abc");
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(ExpressionHelper::GetFileMD5(path), "900150983cd24fb0d6963f7d28e17f72");

    Base::FileFaults::FailAfter(1);
    // Caught by hand because the start of the message matters as well as the type; ADD_FAILURE
    // covers the case that nothing is thrown. Compare the missing file, which gives an empty
    // string instead.
    try
    {
        ExpressionHelper::GetFileMD5(path);
        ADD_FAILURE() << "no error";
    }
    catch (const Base::FileError& error)
    {
        EXPECT_TRUE(std::string(error.what()).starts_with("md5file() fail, error:")) << error.what();
    }
    // The fault setting belongs to the whole process, so leaving it on would break later tests.
    Base::FileFaults::Clear();
}

TEST_F(Helpers, NamesThePackagedStreamingAssets)
{
    // On Android the assets sit inside the package archive, so the path is a jar address with the
    // inner folder after the exclamation mark.
    EXPECT_EQ(ExpressionHelper::GetPlatFormStreamingAssetsPath(), "jar:file:///" + (folder / "package") + "!/assets/");
}

TEST_F(Helpers, DeletesTheExtractedData)
{
    const std::string data = CorvaneEngine::Resource::DATA_PATH();
    folder.Write("home/files/zentha/ui/a.assetpack", "a");
    ExpressionHelper::DelExtractData();
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_EQ(Warning(), "需要强制删除已经解压的目录");
    logged.clear();
    // The folder is already gone, so the second call must neither warn nor fail.
    ExpressionHelper::DelExtractData();
    EXPECT_TRUE(logged.empty());
}

TEST_F(DesktopHelpers, NeverDeletesThePackagedContentAsExtractedData)
{
    folder.Write("package/StreamingAssets/assets.txt", "a|1|1|0\n");
    ExpressionHelper::DelExtractData();
    EXPECT_EQ(folder.Read("package/StreamingAssets/assets.txt"), "a|1|1|0\n");
    // Searches all messages, since the refusal need not be the last one logged.
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const auto& line) {
        return line.second.ends_with("is the packaged content on this platform; it is not deleted");
    }));
}
