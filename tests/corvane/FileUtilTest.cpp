/*
 * Runs FileUtil's static helpers on real files in a temporary folder that each test makes for
 * itself, then reads the disk back, mostly through that folder rather than through FileUtil.
 * Ordinary results are paired with their edges: a missing source, a file moved or copied onto
 * itself, a parent folder not made yet. Move and copy throw for a missing source, while delete and
 * listing accept a missing path.
 */
#include "corvane/core/FileUtil.h"

#include "base/Errors.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using CorvaneEngine::FileUtil;

TEST(FileUtil, MoveReplacesTheDestinationButOnlyWhenTheSourceIsThere)
{
    Testing::TemporaryFolder folder;
    const auto source = folder.Write("a.txt", "new");
    const auto destination = folder.Write("b.txt", "old");

    // A move that cleared the destination before looking for the source would throw as well, but
    // lose "old".
    EXPECT_THROW(FileUtil::SafeMoveFile(folder / "missing.txt", destination), Base::FileError);
    EXPECT_EQ(folder.Read("b.txt"), "old");

    // Source and destination are one file here, so deleting the destination first would destroy
    // the content.
    FileUtil::SafeMoveFile(destination, destination);
    EXPECT_EQ(folder.Read("b.txt"), "old");

    FileUtil::SafeMoveFile(source, destination);
    EXPECT_EQ(folder.Read("b.txt"), "new");
    EXPECT_FALSE(FileUtil::IsFileExists(source));

    FileUtil::SafeMoveFile(destination, folder / "deep/er/c.txt");
    EXPECT_EQ(folder.Read("deep/er/c.txt"), "new");
}

TEST(FileUtil, CopyCreatesTheFolderAndLeavesAFileCopiedOntoItself)
{
    Testing::TemporaryFolder folder;
    const auto source = folder.Write("a.txt", "content");
    FileUtil::SafeCopyFile(source, folder / "x/y/a.txt");
    EXPECT_EQ(folder.Read("x/y/a.txt"), "content");
    FileUtil::SafeCopyFile(source, source);
    EXPECT_EQ(folder.Read("a.txt"), "content");
    EXPECT_THROW(FileUtil::SafeCopyFile(folder / "missing", folder / "b.txt"), Base::FileError);
}

TEST(FileUtil, WriteAllTextReplacesTheFileWithPlainUtf8)
{
    Testing::TemporaryFolder folder;
    // The old content is longer than the new, so a write that did not truncate would leave a tail
    // behind.
    folder.Write("conf/a.txt", "a much longer old content");
    FileUtil::SafeWriteAllText(folder / "conf/a.txt", "新");
    EXPECT_EQ(folder.Read("conf/a.txt"), "新");
    FileUtil::SafeWriteAllText(folder / "new/b.txt", "");
    EXPECT_EQ(folder.Read("new/b.txt"), "");
    EXPECT_EQ(FileUtil::GetFolderFiles(folder / "conf"), (std::vector<std::string>{folder / "conf/a.txt"}));
}

TEST(FileUtil, FolderListsAndDeletesAskNothingOfMissingFiles)
{
    Testing::TemporaryFolder folder;
    folder.Write("d/one", "1");
    folder.Write("d/two", "2");
    folder.Write("d/sub/three", "3");
    EXPECT_EQ(FileUtil::GetFolderFiles(folder / "d"), (std::vector<std::string>{folder / "d/one", folder / "d/two"}));
    // A missing folder gives no value, not an empty list and not an exception.
    EXPECT_EQ(FileUtil::GetFolderFiles(folder / "none"), std::nullopt);

    FileUtil::SafeDeleteFile(folder / "d/one");
    FileUtil::SafeDeleteFile(folder / "d/one");
    // The path names a folder, which the call leaves alone together with its content.
    FileUtil::SafeDeleteFile(folder / "d/sub");
    EXPECT_FALSE(FileUtil::IsFileExists(folder / "d/one"));
    EXPECT_FALSE(FileUtil::IsFileExists(folder / "d/sub"));
    EXPECT_TRUE(folder.Has("d/sub/three"));

    FileUtil::SafeCreateFileDirectory(folder / "e/f/file.txt");
    EXPECT_TRUE(folder.Has("e/f"));
}
