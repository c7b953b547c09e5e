#include "base/Zip.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "support/LyingZip.h"
#include "support/Paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stop_token>

namespace
{

std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

void Put(std::string& out, std::uint32_t value, int size)
{
    for (int index = 0; index < size; ++index)
        out += static_cast<char>((value >> (8 * index)) & 0xFF);
}

// A stored archive written by hand, for names and contents that no well-behaved writer would produce.
std::string HandMadeArchive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string local;
    std::string central;
    for (const auto& entry : entries)
    {
        const std::string& name = entry.first;
        const std::string& bytes = entry.second;
        const auto offset = static_cast<std::uint32_t>(local.size());
        const auto header = [&](std::string& out, bool isCentral) {
            Put(out, isCentral ? 0x02014b50 : 0x04034b50, 4);
            if (isCentral)
                Put(out, 20, 2);
            Put(out, 20, 2);                                       // version needed
            Put(out, 0, 2);                                        // flags
            Put(out, 0, 2);                                        // stored
            Put(out, 0, 2);                                        // time
            Put(out, 0x21, 2);                                     // date
            Put(out, Crc32(bytes), 4);                             //
            Put(out, static_cast<std::uint32_t>(bytes.size()), 4); // compressed
            Put(out, static_cast<std::uint32_t>(bytes.size()), 4); // size
            Put(out, static_cast<std::uint32_t>(name.size()), 2);
            Put(out, 0, 2); // extra
            if (isCentral)
            {
                Put(out, 0, 2); // comment
                Put(out, 0, 2); // disk
                Put(out, 0, 2); // internal attributes
                Put(out, 0, 4); // external attributes
                Put(out, offset, 4);
            }
            out += name;
        };
        header(local, false);
        local += bytes;
        header(central, true);
    }
    std::string archive = local + central;
    Put(archive, 0x06054b50, 4);
    Put(archive, 0, 4);
    Put(archive, static_cast<std::uint32_t>(entries.size()), 2);
    Put(archive, static_cast<std::uint32_t>(entries.size()), 2);
    Put(archive, static_cast<std::uint32_t>(central.size()), 4);
    Put(archive, static_cast<std::uint32_t>(local.size()), 4);
    Put(archive, 0, 2);
    return archive;
}

std::string SampleArchive()
{
    Base::ZipWriter writer;
    writer.Add("b/second.txt", std::string(5000, 'b'));
    writer.Add("a.txt", "first");
    writer.Add("empty", "");
    return writer.Finish();
}

// A damaged central directory for which the library answers "no such file", as if the bytes were a missing file.
const std::string noSuchFileArchive(
    "\x50\x4b\x03\x04\x14\x00\x00\x00\x08\x00\x00\x00\x21\x00\x43\xbe\xb7\xe8\x03\x00\x00\x00\x01\x00\x00\x00"
    "\x0a\x00\x00\x00\x72\x65\x61\x64\x6d\x65\x2e\x74\x78\x74\x4b\x04\x00\x50\x4b\x03\x04\x14\x00\x00\x00\x08"
    "\x00\x00\x00\x21\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x75\x69\x2f\x03\x00"
    "\x50\x4b\xff\xff\xff\xff\xff\xff\xff\x0e\x00\x00\x21\x00\x31\x67\x15\x69\x07\x00\x00\x00\x28\x00\x00\x00"
    "\x0c\x00\x00\x00\x75\x69\x2f\x6f\x74\x68\x65\x72\x2e\x74\x78\x74\x4b\x36\x4a\x26\x0a\x02\x00\x50\x4b\x01"
    "\x02\x14\x03\x14\x00\x00\x00\x08\x00\x00\x00\x21\x00\x43\xbe\xb7\xe8\x03\x00\x00\x00\x01\x00\x00\x00\x0a"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00\x00\x72\x65\x61\x64\x6d\x65\x2e\x74\x78"
    "\x74\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x08\x00\x00\x00\x21\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00"
    "\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x00\x00\x00\x00\x00"
    "\x80\x01\x2b\x00\x00\x00\x75\x69\x2f\x50\x4b\x01\x02\x14\x03\x50\x00\x03\x00\x00\x00\x00\x21\x00\x31\x67"
    "\x15\x69\x07\x00\x00\x00\x28\x00\x00\x00\x0c\x00\x00\x00\x80\x01\x4e\x00\x00\x75\x69\x2f\x6f\x74\x65\x72"
    "\x2e\x74\x78\x74\x50\x4b\x05\x06\x00\x00\x00\x00\x03\x00\x03\x00\xa3\x00\x00\x00\x7f\x00\x00\x00\x00\x00",
    312);

std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

} // namespace

TEST(Zip, AWrittenArchiveReadsBackInItsOrder)
{
    const auto archive = Base::ZipArchive::FromBytes(SampleArchive());
    EXPECT_EQ(archive.EntryCount(), 3u);
    EXPECT_EQ(archive.EntryNames(), (std::vector<std::string>{"b/second.txt", "a.txt", "empty"}));
    EXPECT_EQ(archive.Read(1), "first");
    EXPECT_EQ(archive.ReadByName("b/second.txt"), std::string(5000, 'b'));
    EXPECT_EQ(archive.ReadByName("empty"), "");
    EXPECT_EQ(archive.Find("a.txt"), 1u);
    EXPECT_EQ(archive.Find("missing"), std::nullopt);
    EXPECT_THROW(archive.ReadByName("missing"), Base::ArgumentError);
    EXPECT_THROW(archive.Read(3), Base::ArgumentError);
    EXPECT_THROW(archive.EntryName(3), Base::ArgumentError);

    EXPECT_EQ(Base::ZipArchive::FromBytes(Base::ZipWriter().Finish()).EntryCount(), 0u);
}

TEST(Zip, TheSameEntriesGiveTheSameBytesWithAFixedTime)
{
    const std::string archive = SampleArchive();
    EXPECT_EQ(archive, SampleArchive());
    // The time and date of the first local header: 00:00 on 1980-01-01.
    EXPECT_EQ(archive.substr(10, 4), std::string("\0\0\x21\0", 4));

    const Testing::TemporaryFolder folder;
    Base::ZipWriter writer;
    writer.Add("x", "y");
    writer.Save(folder / "out/archive.zip");
    EXPECT_EQ(Base::ZipArchive::Open(folder / "out/archive.zip").ReadByName("x"), "y");
}

TEST(Zip, AWriterRefusesNamesThatCouldNotBeExtracted)
{
    Base::ZipWriter writer;
    writer.Add("a", "");
    for (const std::string_view name : {"a", "", "../a", "/a", "dir/", "a/../../b"})
        EXPECT_THROW(writer.Add(std::string(name), ""), Base::ArgumentError) << name;
}

TEST(Zip, ExtractionWritesEveryEntryAndReportsEach)
{
    const Testing::TemporaryFolder folder;
    const auto archive = Base::ZipArchive::FromBytes(
        HandMadeArchive({{"folder/", ""}, {"folder/inner/", ""}, {"folder/a.txt", "alpha"}, {"b.txt", "beta"}}));
    folder.Write("out/b.txt", "old");
    std::vector<std::string> reports;
    archive.ExtractAll(folder / "out", [&](std::size_t done, std::size_t total, std::string_view name) {
        reports.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + std::string(name));
    });
    EXPECT_EQ(reports, (std::vector<std::string>{"1/4 folder/", "2/4 folder/inner/", "3/4 folder/a.txt", "4/4 b.txt"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "out/folder/inner"));
    EXPECT_EQ(folder.Read("out/folder/a.txt"), "alpha");
    EXPECT_EQ(folder.Read("out/b.txt"), "beta");
}

TEST(Zip, AnExtractionThatFailsAtAnyStepRaisesAndLeavesNoTemporaryFile)
{
    const auto archive = Base::ZipArchive::FromBytes(SampleArchive());
    const Testing::TemporaryFolder folder;
    const long before = Base::FileFaults::Steps();
    archive.ExtractAll(folder / "out");
    const long steps = Base::FileFaults::Steps() - before;
    for (long failing = 0; failing < steps; ++failing)
    {
        std::filesystem::remove_all(folder / "out");
        Base::FileFaults::FailAfter(failing);
        EXPECT_THROW(archive.ExtractAll(folder / "out"), Base::FileError) << failing;
        Base::FileFaults::Clear();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
            EXPECT_NE(entry.path().extension(), ".tmp") << failing << ": " << entry.path();
    }
}

TEST(Zip, AnEntryNameThatLeavesTheFolderStopsExtractionBeforeAnyWrite)
{
    for (const std::string_view evil : {"../evil.txt", "/tmp/evil.txt", "a/../../evil.txt", "a\\..\\..\\evil.txt"})
    {
        const Testing::TemporaryFolder folder;
        const auto archive =
            Base::ZipArchive::FromBytes(HandMadeArchive({{"fine.txt", "x"}, {std::string(evil), "y"}}));
        EXPECT_THROW(archive.ExtractAll(folder / "out"), Base::FormatError) << evil;
        EXPECT_FALSE(folder.Has("out/fine.txt")) << evil;
        EXPECT_FALSE(folder.Has("evil.txt")) << evil;
    }
}

TEST(Zip, BadBytesRaiseAndNeverCrash)
{
    for (const std::string& bytes : {std::string(), std::string("not a zip at all"), std::string(22, '\0'),
                                     SampleArchive().substr(0, SampleArchive().size() / 2), noSuchFileArchive})
        EXPECT_THROW(Base::ZipArchive::FromBytes(bytes), Base::FormatError);

    // Every single damaged byte: the archive opens and reads, or raises a format or argument error.
    const std::string good = HandMadeArchive({{"a.txt", "some content"}, {"b/", ""}});
    std::size_t refused = 0;
    for (std::size_t at = 0; at < good.size(); ++at)
    {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        try
        {
            const auto archive = Base::ZipArchive::FromBytes(damaged);
            for (std::size_t index = 0; index < archive.EntryCount(); ++index)
                (void)archive.Read(index);
        }
        catch (const Base::FormatError&)
        {
            ++refused;
        }
    }
    EXPECT_GT(refused, good.size() / 2);

    std::string badCrc = good;
    badCrc[30 + 5] ^= 1; // inside the content of a.txt
    EXPECT_THROW(Base::ZipArchive::FromBytes(badCrc).Read(0), Base::FormatError);
}

TEST(Zip, OpeningAFileTellsAMissingFileFromABadOne)
{
    const Testing::TemporaryFolder folder;
    EXPECT_THROW(Base::ZipArchive::Open(folder / "missing.zip"), Base::FileError);
    EXPECT_THROW(Base::ZipArchive::Open(folder.Write("text.zip", "plain text")), Base::FormatError);
    EXPECT_THROW(Base::ZipArchive::Open(folder.Write("empty.zip", "")), Base::FormatError);
    Base::WriteFileAtomically(folder / "good.zip", SampleArchive());
    EXPECT_EQ(Base::ZipArchive::Open(folder / "good.zip").EntryCount(), 3u);
}

// An entry whose headers declare fewer bytes than it inflates to, or more than it holds, or none of the bytes that
// its CRC is of: it is not read into memory or written to disk past what it declares, and the error names it.
TEST(Zip, AnEntryThatLiesAboutItsSizeIsNeitherReadNorWrittenPastIt)
{
    const struct
    {
        std::string content;
        std::uint32_t declared;
        std::optional<std::uint32_t> compressed;
        std::string why;
    } cases[] = {
        {std::string(16 * 1024 * 1024, ' '), 100, {}, "it inflates past the 100 bytes that it declares"},
        {std::string(100, 'x'), 5000, {}, "it ends after 100 of the 5000 bytes that it declares"},
        {std::string(100, 'x'), 0, 0, "it declares no bytes, but its CRC is that of some"},
    };
    for (const auto& [content, declared, compressed, why] : cases)
    {
        SCOPED_TRACE(why);
        Base::ZipWriter writer;
        writer.Add("first.txt", "whole");
        writer.Add("dir/lying.bin", content);
        writer.Add("last.txt", "never reached");
        const auto archive = Base::ZipArchive::FromBytes(
            Testing::WithDeclaredSize(writer.Finish(), "dir/lying.bin", declared, compressed));
        EXPECT_EQ(archive.DeclaredSize(1), declared);
        try
        {
            (void)archive.Read(1);
            ADD_FAILURE() << "read";
        }
        catch (const Base::FormatError& error)
        {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot read the entry 'dir/lying.bin' of the archive in memory: " + why);
        }

        const Testing::TemporaryFolder folder;
        try
        {
            archive.ExtractAll(folder / "out");
            ADD_FAILURE() << "extracted";
        }
        catch (const Base::FormatError& error)
        {
            EXPECT_NE(std::string(error.what()).find("'dir/lying.bin'"), std::string::npos) << error.what();
        }
        EXPECT_EQ(FilesBelow(folder / "out"), std::set<std::string>{"first.txt"}) << "no temporary file either";
    }
}

TEST(Zip, AReadIntoMemoryRefusesAnEntryOverItsLimitBeforeReadingIt)
{
    const auto archive = Base::ZipArchive::FromBytes(SampleArchive());
    EXPECT_EQ(archive.ReadByName("b/second.txt", 5000), std::string(5000, 'b'));
    try
    {
        (void)archive.ReadByName("b/second.txt", 4999);
        ADD_FAILURE();
    }
    catch (const Base::FormatError& error)
    {
        EXPECT_EQ(std::string(error.what()), "The entry 'b/second.txt' of the archive in memory declares 5000 bytes, "
                                             "more than the 4999 that may be read of it");
    }
}

TEST(Zip, AStopEndsTheExtractionBeforeTheNextEntry)
{
    const auto archive = Base::ZipArchive::FromBytes(
        HandMadeArchive({{"a.txt", "alpha"}, {"dir/", ""}, {"dir/b.txt", "beta"}, {"c.txt", "gamma"}}));
    const Testing::TemporaryFolder folder;
    std::stop_source stop;
    std::vector<std::string> reported;
    const bool whole = archive.ExtractAll(
        folder / "out",
        [&](std::size_t, std::size_t, std::string_view name) {
            reported.emplace_back(name);
            if (name == "dir/")
                stop.request_stop();
        },
        stop.get_token());
    EXPECT_FALSE(whole);
    EXPECT_EQ(reported, (std::vector<std::string>{"a.txt", "dir/"}));
    EXPECT_EQ(FilesBelow(folder / "out"), std::set<std::string>{"a.txt"});

    EXPECT_TRUE(archive.ExtractAll(folder / "again", {}, std::stop_source().get_token()));
    EXPECT_EQ(FilesBelow(folder / "again"), (std::set<std::string>{"a.txt", "dir/b.txt", "c.txt"}));
}

// Names as long as the file system allows, and the temporary files of killed writers cleared from each folder that
// the extraction writes into, and from no other.
TEST(Zip, ExtractionTakesTheLongestNamesAndClearsAbandonedTemporaryFiles)
{
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string abandoned = ".x." + std::to_string(gone) + ".0.tmp";

    const std::string longName(250, 'l');
    Base::ZipWriter writer;
    writer.Add(longName, "long");
    writer.Add("sub/" + std::string(255, 's'), "longest");
    writer.Add("sub/b.txt", "b");
    const auto archive = Base::ZipArchive::FromBytes(writer.Finish());
    const Testing::TemporaryFolder folder;
    for (const char* place : {"out/", "out/sub/", "out/other/"})
        folder.Write(place + abandoned, "torn");

    archive.ExtractAll(folder / "out");
    EXPECT_EQ(FilesBelow(folder / "out"),
              (std::set<std::string>{longName, "sub/" + std::string(255, 's'), "sub/b.txt", "other/" + abandoned}));
    EXPECT_EQ(folder.Read("out/" + longName), "long");
}
