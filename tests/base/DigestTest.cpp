/*
 * Compares MD5 digests with known values, for whole strings, for input fed in pieces and for
 * files, and expects an error where a file cannot be opened or read.
 */
#include "base/Digest.h"

#include "base/Errors.h"
#include "base/Files.h"
#include "support/Paths.h"

#include <gtest/gtest.h>

TEST(Digest, Md5MatchesTheKnownDigests)
{
    // The last row gives its length, since a plain literal would end at the NUL.
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("\0\xff", 2), "d07d34efac6328007ad67c7e0a985e00"},
    };
    for (const auto& [bytes, digest] : cases)
        EXPECT_EQ(Base::Md5Hex(bytes), digest);

    Base::Md5 pieces;
    pieces.Update("The quick brown fox ");
    pieces.Update("jumps over the lazy dog");
    EXPECT_EQ(pieces.Finish(), "9e107d9d372bb6826bd81d3542a419d6");
    // The first Finish has reset the object, so this is the digest of empty input.
    EXPECT_EQ(pieces.Finish(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Digest, AFileIsDigestedInPiecesOrRaises)
{
    const Testing::TemporaryFolder folder;
    // An odd size leaves a partial last piece for a buffer of even size.
    const std::string large(1'000'003, 'z');
    EXPECT_EQ(Base::Md5HexOfFile(folder.Write("large", large)), Base::Md5Hex(large));
    EXPECT_THROW(Base::Md5HexOfFile(folder / "missing"), Base::FileError);
    // Three file steps succeed and the next one fails.
    Base::FileFaults::FailAfter(3);
    EXPECT_THROW(Base::Md5HexOfFile(folder / "large"), Base::FileError);
}
