// The extraction puts what it wrote on the disk behind its writing, on a thread of its own: enough files take it
// through several of those syncs, which must neither race the writing nor hold up a stop.

#include "base/Files.h"
#include "base/Zip.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stop_token>
#include <string>

TEST(ZipThreads, ManyFilesArriveWholeWhileTheirSyncsRunBehindAndAStopEndsThemAll)
{
    constexpr int count = 5000;
    Base::ZipWriter writer;
    for (int index = 0; index < count; ++index)
        writer.Add("many/f" + std::to_string(index), "file " + std::to_string(index));
    const auto archive = Base::ZipArchive::FromBytes(writer.Finish());
    const Testing::TemporaryFolder folder;

    EXPECT_TRUE(archive.ExtractAll(folder / "whole"));
    for (int index = 0; index < count; ++index)
        ASSERT_EQ(Base::ReadFile(folder / ("whole/many/f" + std::to_string(index))), "file " + std::to_string(index));

    std::stop_source stop;
    const bool whole = archive.ExtractAll(
        folder / "stopped",
        [&](std::size_t done, std::size_t, std::string_view) {
            if (done == 4500)
                stop.request_stop();
        },
        stop.get_token());
    EXPECT_FALSE(whole);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "stopped/many"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4500u);
}
