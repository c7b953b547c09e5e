/*
 * Checks the compression and file helpers and the component that copies log messages into a file
 * for each run. The fixture builds an application over a temporary package and home folder; Start
 * adds a writer to it, which makes the log folder, clears out old files and listens to the log
 * until it is disposed. Tests then compare the writer's content or the folder's file names.
 */
#include "vantor/io/LogWriter.h"

#include "base/Errors.h"
#include "runtime/Application.h"
#include "support/Paths.h"
#include "vantor/VantorTesting.h"
#include "vantor/io/CompressionTools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace Vantor;

TEST(CompressionTools, RoundTripsTextAndRefusesBrokenStreams)
{
    // An empty text, one with characters of several bytes and a long repetitive one each have to
    // come back byte for byte.
    for (const std::string& text : std::vector<std::string>{"", "héllo wörld", std::string(200000, 'z')})
        EXPECT_EQ(CompressionTools::DecompressText(CompressionTools::CompressText(text)), text);
    const auto packed = CompressionTools::CompressText("some text that will be cut short");
    // The cast matters where char is signed, although 0x1f itself would compare equal either way.
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f) << "a GZip header";
    EXPECT_THROW(CompressionTools::Decompress(packed.substr(0, packed.size() / 2)), Base::FormatError);
    EXPECT_THROW(CompressionTools::Decompress("not gzip at all"), Base::FormatError);
    // An empty input is refused although an empty text is fine: compressing "" still yields a
    // stream with a header.
    EXPECT_THROW(CompressionTools::Decompress(""), Base::FormatError);
}

TEST(FileTools, CreatesTheWholeFolderChain)
{
    Testing::TemporaryFolder folder;
    FileTools::SaveFile(folder / "a/b/c/file.txt", "bytes");
    EXPECT_EQ(folder.Read("a/b/c/file.txt"), "bytes");
}

struct LogWriterTest : testing::Test
{
    void SetUp() override
    {
        VantorTesting::RegisterTypes();
        // The package has to hold its app.json before the application is built on that folder.
        folder.Write("package/app.json", "{}");
        application.emplace(Runtime::ApplicationSettings{folder / "package", folder / "home"});
    }
    // capture is declared after application and would be destroyed before it; the reset here ends
    // the application while capture and folder still exist.
    void TearDown() override { application.reset(); }

    std::string Directory() const { return LogWriter::logDirectory(); }
    // Seconds are padded to two digits so that names sort in time order, which holds for counts
    // below 100.
    void WriteOldLogs(int count) const
    {
        for (int i = 0; i < count; ++i)
            folder.Write("home/cache/VantorLogs/2020-01-01 00-00-" + std::string(i < 10 ? "0" : "") +
                             std::to_string(i) + "Z.log",
                         "old");
    }
    std::vector<std::string> Logs() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Directory()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order. With timestamps as names, sorting puts the
        // oldest file first and the newest last.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::shared_ptr<LogWriter> Start(int maximum = 10)
    {
        auto object = application->GetWorld().CreateObject("log");
        // The limit is set in the callback because the clean-up has already happened by the time
        // Start returns.
        return object->AddComponent<LogWriter>([&](LogWriter& writer) { writer.maximumLogFiles = maximum; });
    }

    Testing::TemporaryFolder folder;
    std::optional<Runtime::Application> application;
    VantorTesting::LogCapture capture;
};

TEST_F(LogWriterTest, KeepsTheNewestFilesAndAddsItsOwn)
{
    struct Case
    {
        int old;
        int maximum;
        std::size_t remaining;
    };
    // The writer's own file counts towards the limit. Of 12 old files three go, 00 to 02, leaving
    // nine and the new one; a limit of 1 leaves just the new one. A limit of 0 keeps everything: 4
    // + 1 = 5.
    for (const auto& [old, maximum, remaining] : std::vector<Case>{{12, 10, 10}, {3, 1, 1}, {4, 0, 5}})
    {
        // Files left from the case before would upset the counts.
        std::filesystem::remove_all(folder / "home/cache/VantorLogs");
        WriteOldLogs(old);
        auto writer = Start(maximum);
        const auto logs = Logs();
        EXPECT_EQ(logs.size(), remaining) << old << " files, at most " << maximum;
        EXPECT_EQ(logs.back(), LogWriter::FileNameFor(application->GetClock().Now()));
        if (old == 12)
        {
            EXPECT_EQ(logs.front(), "2020-01-01 00-00-03Z.log") << "the oldest go";
        }
        writer->Dispose();
    }
}

TEST(LogWriter, NamesItsFileAfterTheLocalTimeOfItsStart)
{
    const VantorTesting::ZoneScope zone("Asia/Kolkata");
    const Runtime::Clock::SystemTime start(std::chrono::seconds(1'577'836'800)); // 2020-01-01 00:00:00 UTC
    // Kolkata is five and a half hours ahead of UTC, so midnight UTC gives 05-30-00 in the name.
    EXPECT_EQ(LogWriter::FileNameFor(start), "2020-01-01 05-30-00Z.log");
}

TEST_F(LogWriterTest, WritesOneRecordAMessageAndNamesItsKind)
{
    EXPECT_FALSE(std::filesystem::exists(Directory()));
    auto writer = Start();
    EXPECT_TRUE(std::filesystem::is_directory(Directory())) << "a first run makes the folder";
    Runtime::Log::Info("one\ntwo\nthree");
    Runtime::Log::Warning("careful");
    Runtime::Log::Error("broken");
    // Lines after the first are indented by a tab, which keeps them apart from the next record. An
    // error logged without a trace still gets its trace part: a lone tab and an empty line.
    EXPECT_EQ(writer->GetCurrentLogContent(), "<Log> one\n\ttwo\n\tthree\n<Warning> careful\n<Error> broken\n\t\n\n");

    // An error's trace follows behind tabs and an empty line closes the record; an assertion has no trace part.
    const auto before = writer->GetCurrentLogContent().size();
    Runtime::Log::Error("failed\nbadly", "stack traceback:\n\t[C]: in ?");
    Runtime::Log::Exception(std::runtime_error("bad"), "Unit.Update: ");
    Runtime::Log::Exception(Base::AssertionError("not so"), "Unit.Start: ");
    // The trace's own tab stays behind the added one, so its second line has two.
    EXPECT_EQ(writer->GetCurrentLogContent().substr(before),
              "<Error> failed\n\tbadly\n\tstack traceback:\n\t\t[C]: in ?\n\n"
              "<Exception> Unit.Update: bad\n\tstd.runtime_error: bad\n\n"
              "<Assert> Unit.Start: not so\n");
    // Disposing closes the file and stops the listening, so the later message reaches neither the
    // content nor the file on disk.
    writer->Dispose();
    Runtime::Log::Info("after");
    EXPECT_EQ(writer->GetCurrentLogContent(), "") << "no open file";
    EXPECT_EQ(
        folder.Read("home/cache/VantorLogs/" + LogWriter::FileNameFor(application->GetClock().Now())).find("after"),
        std::string::npos);
}

TEST_F(LogWriterTest, ASecondRunInTheSameSecondAppends)
{
    auto first = Start();
    Runtime::Log::Info("first run");
    first->Dispose();
    auto second = Start();
    Runtime::Log::Info("second run");
    // Both runs start within one second and so share a file name; the second has to keep what the
    // first wrote.
    EXPECT_EQ(second->GetCurrentLogContent(), "<Log> first run\n<Log> second run\n");
}

TEST_F(LogWriterTest, WritesNothingWhereTheBuildTurnsItOff)
{
    auto object = application->GetWorld().CreateObject("log");
    auto writer = object->AddComponent<LogWriter>([](LogWriter& writer) { writer.enabledOnDevelopment = false; });
    Runtime::Log::Info("unseen");
    EXPECT_EQ(writer->GetCurrentLogContent(), "");
    // A writer that is turned off does not even make the folder.
    EXPECT_FALSE(std::filesystem::exists(Directory()));
}

} // namespace
