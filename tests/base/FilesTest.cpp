/*
 * Exercises the file helpers on real temporary folders: reading, atomic writing, copying, moving,
 * deleting, folder creation, folder locks and the check of relative names. The failure tests first
 * count the file steps of an undisturbed run, then repeat the operation with the fault set at one
 * step after another, and look at what is left on disk. Listing the folder after an operation
 * shows whether a temporary file stayed behind. The fault counter is shared state, so those tests
 * clear it before they go on.
 */
#include "base/Files.h"

#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace
{

// Direct entries, folders included, without their paths. The set makes the comparison independent
// of the order in which the file system lists them.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The steps that `operation` takes when nothing fails.
template <class Operation>
long CountSteps(Operation operation)
{
    // The counter is not reset here, so the difference is what counts.
    const long before = Base::FileFaults::Steps();
    operation();
    return Base::FileFaults::Steps() - before;
}

} // namespace

// The explicit length keeps the NUL inside the bytes. A folder must raise as well: on Linux it can
// be opened for reading, and the failure comes with the read.
TEST(Files, ReadFileGivesTheBytesOrRaisesNamingThePath)
{
    const Testing::TemporaryFolder folder;
    const std::string bytes("a\0b\xff", 4);
    folder.Write("data.bin", bytes);
    EXPECT_EQ(Base::ReadFile(folder / "data.bin"), bytes);
    EXPECT_EQ(Base::ReadFile(folder.Write("empty", "")), "");
    const std::string large(300'000, 'x');
    EXPECT_EQ(Base::ReadFile(folder.Write("large", large)), large);
    try
    {
        (void)Base::ReadFile(folder / "missing");
        FAIL();
    }
    catch (const Base::FileError& error)
    {
        EXPECT_EQ(std::string(error.what()), "Cannot open " + folder / "missing" + ": No such file or directory");
    }
    EXPECT_THROW(Base::ReadFile(folder.Path()), Base::FileError);
}

TEST(Files, AnAtomicWriteReplacesTheFileAndLeavesNothingBeside)
{
    const Testing::TemporaryFolder folder;
    Base::WriteFileAtomically(folder / "a/b/save.json", "first");
    Base::WriteFileAtomically(folder / "a/b/save.json", "second");
    EXPECT_EQ(folder.Read("a/b/save.json"), "second");
    EXPECT_EQ(Names(folder / "a/b"), std::set<std::string>{"save.json"});

    struct stat status = {};
    ASSERT_EQ(::stat((folder / "a/b/save.json").c_str(), &status), 0);
    // Masking out the write bits of group and others makes the check independent of common umasks:
    // 0644 and 0664 both give 0644, while 0600 stays 0600 and fails.
    EXPECT_EQ(status.st_mode & 0777 & ~0022u, 0644u) << "a private temporary mode would stay on the file";

    // A plain file stands where the target's parent folder would have to be.
    folder.Write("blocker", "");
    EXPECT_THROW(Base::WriteFileAtomically(folder / "blocker/save.json", "x"), Base::FileError);
}

TEST(Files, AnAtomicWriteRemovesTheTemporaryFilesThatKilledWritersLeftInItsFolder)
{
    const Testing::TemporaryFolder folder;
    // A process that is gone by the time of the write, as a writer killed in the middle of its write is.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // The child leaves by _exit so that it runs no destructors or exit handlers; otherwise it
    // could delete the temporary folder that the parent still uses.
    if (gone == 0)
        _exit(0);
    // Until it is waited for, the dead child stays a zombie and its process id still counts as
    // existing.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    // Puts real process ids in place of the marks, since they are known at run time alone. A name
    // without a mark stays as it is.
    const auto named = [&](std::string name) {
        for (const auto& [mark, pid] : {std::pair{"DEAD", dead}, {"ALIVE", alive}, {"OWN", own}})
            if (const auto at = name.find(mark); at != std::string::npos)
                name.replace(at, std::string_view(mark).size(), pid);
        return name;
    };
    // A leftover has the form dot, target name, process id, number, ".tmp". The target need not be
    // the one being written, as the third name shows.
    const std::set<std::string> removed = {".save.json.DEAD.0.tmp", ".save.json.DEAD.7.tmp", ".other.json.DEAD.0.tmp"};
    // Each of these misses one condition: the process still runs, it is this very process, the
    // ending differs, the id is no number, the target name is absent, or the leading dot is.
    const std::set<std::string> kept = {".save.json.ALIVE.0.tmp", ".save.json.OWN.99.tmp", ".save.json.DEAD.tmp.keep",
                                        ".save.json.x.0.tmp",     ".DEAD.0.tmp",           "save.json.DEAD.0.tmp"};
    for (const auto& set : {removed, kept})
        for (const auto& name : set)
            folder.Write(named(name), "torn");
    folder.Write(named("sub/.inner.DEAD.0.tmp"), "torn");

    Base::WriteFileAtomically(folder / "save.json", "whole");

    std::set<std::string> expected = {"save.json", "sub"};
    for (const auto& name : kept)
        expected.insert(named(name));
    EXPECT_EQ(Names(folder.Path()), expected);
    EXPECT_EQ(Names(folder / "sub"), std::set<std::string>{named(".inner.DEAD.0.tmp")}) << "only its own folder";
}

// The temporary file beside a target must not pass the file system's limit of 255 bytes a name where the target's
// name does not.
TEST(Files, ANameUpToTheFileSystemsLimitIsWrittenAndCopied)
{
    // Two-byte letters to 254 bytes, and three-byte signs behind one letter to 253: a cut of the name for the
    // temporary file's must fall between two letters.
    std::string twoByte;
    // The loops end at 127 letters of two bytes (254) and at 84 signs of three bytes behind the
    // "a" (253); one more of either would make 256.
    std::string threeByte = "a";
    while (twoByte.size() + 2 <= 255)
        twoByte += "\xc3\xa9";
    while (threeByte.size() + 3 <= 255)
        threeByte += "\xe2\x82\xac";
    // A temporary name adds a dot, a process id, a number and ".tmp" to the target's name, so even
    // the name of 250 bytes would pass the limit if it were not shortened.
    for (const std::string& name : {std::string(250, 'n'), std::string(255, 'm'), twoByte, threeByte})
    {
        const Testing::TemporaryFolder folder;
        Base::WriteFileAtomically(folder / ("files/" + name), "written");
        Base::CopyFile(folder / ("files/" + name), folder / ("copies/" + name));
        EXPECT_EQ(folder.Read("copies/" + name), "written") << name.size();
        EXPECT_EQ(Names(folder / "files"), std::set<std::string>{name}) << name.size();
        EXPECT_EQ(Names(folder / "copies"), std::set<std::string>{name}) << name.size();
    }
}

TEST(Files, AnAtomicWriteThatFailsAtAnyStepLeavesTheOldFile)
{
    const Testing::TemporaryFolder folder;
    const std::string path = folder / "save.json";
    const std::string large(200'000, 'n'); // several writes
    folder.Write("save.json", "old");
    // This run also succeeds and replaces the file, which is why each round below writes "old"
    // again.
    const long steps = CountSteps([&] { Base::WriteFileAtomically(path, large); });
    // Keeps the loop from passing without testing much, should the fault counter stop seeing the
    // steps.
    ASSERT_GE(steps, 8);

    for (long failing = 0; failing < steps; ++failing)
    {
        folder.Write("save.json", "old");
        Base::FileFaults::FailAfter(failing);
        EXPECT_THROW(Base::WriteFileAtomically(path, large), Base::FileError) << failing;
        // Cleared before the checks, so that the fault cannot reach a later file operation.
        Base::FileFaults::Clear();
        // The last steps sync the folder after the rename: the new content is in place by then.
        const bool renamed = failing >= steps - 2;
        EXPECT_EQ(folder.Read("save.json"), renamed ? large : "old") << failing;
        EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"save.json"}) << failing;
    }
}

TEST(Files, AFailedFolderCreationLeavesNoFile)
{
    const Testing::TemporaryFolder folder;
    for (long failing = 0; failing < 2; ++failing) // the two folders
    {
        // Each round has to create both folders anew, or the step numbers would no longer match
        // them.
        fs::remove_all(folder / "x");
        Base::FileFaults::FailAfter(failing);
        EXPECT_THROW(Base::WriteFileAtomically(folder / "x/y/file", "bytes"), Base::FileError);
        Base::FileFaults::Clear();
        EXPECT_FALSE(folder.Has("x/y/file"));
        // If the second creation fails, the first folder stays; nothing is rolled back.
        EXPECT_EQ(folder.Has("x"), failing == 1);
    }
}

TEST(Files, CopyReplacesTheDestinationAtomically)
{
    const Testing::TemporaryFolder folder;
    folder.Write("from", "new bytes");
    Base::CopyFile(folder / "from", folder / "deep/er/to");
    EXPECT_EQ(folder.Read("deep/er/to"), "new bytes");
    EXPECT_EQ(folder.Read("from"), "new bytes");

    // Copying a file onto itself must not empty it.
    Base::CopyFile(folder / "from", folder / "from");
    EXPECT_EQ(folder.Read("from"), "new bytes");

    folder.Write("to", "old");
    const long steps = CountSteps([&] { Base::CopyFile(folder / "from", folder / "to"); });
    // The last two steps are left out because they come after the rename, when the destination
    // already holds the new bytes.
    for (long failing = 0; failing < steps - 2; ++failing)
    {
        folder.Write("to", "old");
        Base::FileFaults::FailAfter(failing);
        EXPECT_THROW(Base::CopyFile(folder / "from", folder / "to"), Base::FileError) << failing;
        Base::FileFaults::Clear();
        EXPECT_EQ(folder.Read("to"), "old") << failing;
    }

    // A missing source must raise before the destination is touched.
    EXPECT_THROW(Base::CopyFile(folder / "missing", folder / "to"), Base::FileError);
    EXPECT_EQ(folder.Read("to"), "old");
    EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"deep", "from", "to"}));
}

TEST(Files, MoveRenamesOverTheDestination)
{
    const Testing::TemporaryFolder folder;
    folder.Write("from", "moved");
    folder.Write("to", "old");
    Base::MoveFile(folder / "from", folder / "to");
    EXPECT_EQ(folder.Read("to"), "moved");
    EXPECT_FALSE(folder.Has("from"));

    // The missing parent folders are created on the way.
    Base::MoveFile(folder / "to", folder / "new/folder/to");
    EXPECT_EQ(folder.Read("new/folder/to"), "moved");

    // Both paths name the same file in different spellings; a move that cleared the destination
    // first or removed the source last would lose it.
    Base::MoveFile(folder / "new/folder/to", folder / "new/folder/../folder/to");
    EXPECT_EQ(folder.Read("new/folder/to"), "moved");

    folder.Write("kept", "kept");
    EXPECT_THROW(Base::MoveFile(folder / "missing", folder / "kept"), Base::FileError);
    EXPECT_EQ(folder.Read("kept"), "kept");
}

TEST(Files, MoveAcrossDevicesCopiesAndRemovesTheSource)
{
    const Testing::TemporaryFolder folder;
    struct stat here = {};
    struct stat there = {};
    // A rename cannot cross file systems, so the copying path is reached just where the two device
    // numbers differ.
    if (::stat(folder.Path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another device";
    // The process id keeps test runs that go on at the same time from sharing the file.
    const std::string source = "/dev/shm/zentha-move-" + std::to_string(::getpid());
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes the bytes
        // before the move.
        std::ofstream(source) << "across";
    }
    folder.Write("to", "old");
    Base::MoveFile(source, folder / "to");
    EXPECT_EQ(folder.Read("to"), "across");
    EXPECT_FALSE(fs::exists(source));
}

// A missing file is an ordinary answer, false; a folder under that name is an error and raises.
TEST(Files, DeleteAnswersWhetherThereWasAFile)
{
    const Testing::TemporaryFolder folder;
    folder.Write("file", "x");
    EXPECT_TRUE(Base::DeleteFile(folder / "file"));
    EXPECT_FALSE(Base::DeleteFile(folder / "file"));
    EXPECT_FALSE(folder.Has("file"));
    fs::create_directory(folder / "folder");
    EXPECT_THROW(Base::DeleteFile(folder / "folder"), Base::FileError);
}

TEST(Files, CreateDirectoriesMakesTheParentsAndRefusesAFileInTheWay)
{
    const Testing::TemporaryFolder folder;
    Base::CreateDirectories(folder / "a/b/c");
    // Folders that already exist are no error.
    Base::CreateDirectories(folder / "a/b/c");
    EXPECT_TRUE(fs::is_directory(folder / "a/b/c"));
    folder.Write("a/file", "");
    // A file in the way raises whether it is the last part of the path or one in the middle.
    EXPECT_THROW(Base::CreateDirectories(folder / "a/file"), Base::FileError);
    EXPECT_THROW(Base::CreateDirectories(folder / "a/file/d"), Base::FileError);
}

TEST(Files, AFolderIsHeldOnceAtATimeAndLetGoWithItsLock)
{
    Testing::TemporaryFolder folder;
    auto first = Base::FolderLock::TryTake(folder / "home");
    ASSERT_TRUE(first);
    EXPECT_TRUE(fs::is_directory(folder / "home"));
    EXPECT_TRUE(fs::is_empty(folder / "home")) << "the hold writes nothing into the folder";
    // A folder already held gives an empty result, not an exception, and this applies within one
    // process too. A path that is a file raises, as the last check shows.
    EXPECT_FALSE(Base::FolderLock::TryTake(folder / "home"));
    first.reset();
    // The lock returned here is a temporary and is let go at the end of the statement.
    EXPECT_TRUE(Base::FolderLock::TryTake(folder / "home"));
    folder.Write("file", "");
    EXPECT_THROW(Base::FolderLock::TryTake(folder / "file"), Base::FileError);
}

TEST(Files, OnlyANameThatStaysInsideIsJoined)
{
    // Both slashes separate parts. A part ".." is refused even where the path would stay inside,
    // as in "a/..", but dots within a longer part are fine. Names that come down to the folder
    // itself are refused, and so is a NUL, at which C path functions would stop.
    const std::pair<std::string_view, bool> cases[] = {
        {"a.txt", true},        {"dir/sub/a.txt", true},
        {"dir\\a.txt", true},   {"..a/b..", true},
        {"a/.../b", true},      {"./a", true},
        {"a//b", true},         {"", false},
        {"/etc/passwd", false}, {"\\windows", false},
        {"..", false},          {"../a", false},
        {"a/../../b", false},   {"a/..", false},
        {"a\\..\\b", false},    {"a/..\\b", false},
        {"..\\a", false},       {std::string_view("a\0b", 3), false},
        {".", false},           {"./", false},
        {".\\.", false},        {"./.a", true},
    };
    for (const auto& [name, safe] : cases)
    {
        EXPECT_EQ(Base::IsSafeRelativeName(name), safe) << name;
        // The accepted name is appended unchanged: backslashes, doubled slashes and "./" stay as
        // they are.
        if (safe)
            EXPECT_EQ(Base::JoinInside("/data", name), "/data/" + std::string(name));
        else
            EXPECT_THROW(Base::JoinInside("/data", name), Base::ArgumentError) << name;
    }
    EXPECT_EQ(Base::JoinInside("/data/", "a"), "/data/a");
}
