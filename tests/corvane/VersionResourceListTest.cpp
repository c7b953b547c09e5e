#include "base/Files.h"
#include "corvane/update/ResourceList.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

using namespace CorvaneEngine;
using Testing::TemporaryFolder;

TEST(ResourceList, ReadsTheLinesOfTheListFormat)
{
    struct Case
    {
        const char* line;
        FileAssetInfo entry;
    };
    const Case cases[] = {
        {"ui/login.assetpack|0123456789abcdef0123456789abcdef|2048|0",
         {"ui/login.assetpack", "0123456789abcdef0123456789abcdef", 2048, 0}},
        {"a.txt|d41d8cd98f00b204e9800998ecf8427e|0|3\r", {"a.txt", "d41d8cd98f00b204e9800998ecf8427e", 0, 3}},
        {"a.txt|x| 12 |\t2 ", {"a.txt", "x", 12, 2}},
    };
    for (const auto& [line, entry] : cases)
        EXPECT_EQ(FileAssetInfo::Parse(line), entry) << line;
    EXPECT_EQ(cases[0].entry.ToString(), "ui/login.assetpack|0123456789abcdef0123456789abcdef|2048|0");
}

TEST(ResourceList, RefusesLinesThatAreNoEntry)
{
    for (const char* line :
         {"", "a.txt|x|1", "a.txt|x|1|0|extra", "a.txt|x|one|0", "a.txt|x|1|", "a.txt|x|1|0x1", "../a.txt|x|1|0",
          "ui/../../a.txt|x|1|0", "ui\\..\\a.txt|x|1|0", "/etc/a.txt|x|1|0", "|x|1|0"})
        EXPECT_THROW(FileAssetInfo::Parse(line), Base::FormatError) << line;
}

// A list that named the updater's own files could replace them, however the name is spelt.
TEST(ResourceList, RefusesNamesOfTheUpdatersOwnFiles)
{
    for (const char* name :
         {"update.txt", "zipassets.txt", "assets.txt", "assets.tmp", "update_bak.txt", "need_update.txt",
          "opt_update.txt", "version.txt", "res_version.txt", "cache", "cache/a.txt", "./update.txt", ".//update.txt",
          "update.txt/", "update.txt/inner", ".", "./"})
        EXPECT_THROW(FileAssetInfo::Parse(std::string(name) + "|x|1|0"), Base::FormatError) << name;
    for (const char* name : {"conf/update.txt", "update.txt.bak", "Update.txt", "caches/a.txt", "codebak/a.lua"})
        EXPECT_EQ(FileAssetInfo::Parse(std::string(name) + "|x|1|0").name, name);
}

TEST(ResourceList, KeepsTheFirstPlaceAndTheLastLineOfAName)
{
    TemporaryFolder folder;
    const auto path = folder.Write("update.txt", "b|1|1|0\r\n\na|2|2|1\nb|3|3|2\n");
    const auto entries = ResourceList::Load(path);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.begin()->second, (FileAssetInfo{"b", "3", 3, 2}));
    EXPECT_EQ(std::next(entries.begin())->second, (FileAssetInfo{"a", "2", 2, 1}));

    ResourceList::Save(folder / "copy.txt", entries);
    EXPECT_EQ(folder.Read("copy.txt"), "b|3|3|2\na|2|2|1\n");
    ResourceList::Append(folder / "copy.txt", {"c", "4", 4, 0});
    ResourceList::Append(folder / "new/added.txt", {"d", "5", 5, 0});
    EXPECT_EQ(folder.Read("copy.txt"), "b|3|3|2\na|2|2|1\nc|4|4|0\n");
    EXPECT_EQ(folder.Read("new/added.txt"), "d|5|5|0\n");

    EXPECT_TRUE(ResourceList::Load(folder / "missing.txt").empty());
    folder.Write("bad.txt", "a|1|1|0\nb|1|1\n");
    EXPECT_THROW(ResourceList::Load(folder / "bad.txt"), Base::FormatError);
}

TEST(ResourceList, AppendingThatFailsLeavesTheListAsItWas)
{
    TemporaryFolder folder;
    const auto path = folder.Write("update.txt", "a|1|1|0\n");
    Base::FileFaults::FailAfter(2);
    EXPECT_THROW(ResourceList::Append(path, {"b", "2", 2, 0}), Base::FileError);
    Base::FileFaults::Clear();
    EXPECT_EQ(folder.Read("update.txt"), "a|1|1|0\n");
}

TEST(ResourceList, WritesTheResourceVersionWithItsAddress)
{
    TemporaryFolder folder;
    ResourceList::SaveResVersion(folder / "res_version.txt", 12, "");
    EXPECT_EQ(folder.Read("res_version.txt"), "12|");
    ResourceList::SaveResVersion(folder / "res_version.txt", 13, "http://127.0.0.1:8080/res");
    EXPECT_EQ(folder.Read("res_version.txt"), "13|http://127.0.0.1:8080/res");
}
