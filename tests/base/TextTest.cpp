#include "base/Text.h"

#include <gtest/gtest.h>

TEST(Text, Utf16RoundTripsAndMalformedInputBecomesTheReplacementCharacter)
{
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"h\xc3\xa9llo \xe4\xb8\xad", u"h\u00e9llo \u4e2d"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases)
    {
        EXPECT_EQ(Base::Utf8ToUtf16(utf8), utf16);
        EXPECT_EQ(Base::Utf16ToUtf8(utf16), utf8);
        EXPECT_TRUE(Base::IsValidUtf8(utf8));
    }

    EXPECT_EQ(Base::Utf8ToUtf16("a\xff"
                                "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Base::Utf8ToUtf16("\xe4\xb8"), u"\uFFFD");
    EXPECT_EQ(Base::Utf8ToUtf16("\xed\xa0\x80"), u"\uFFFD"); // an encoded surrogate
    EXPECT_FALSE(Base::IsValidUtf8("\xc0\xaf"));
    EXPECT_EQ(Base::ReplaceInvalidUtf8("x\xc0y"), "x\xef\xbf\xbdy");
    EXPECT_EQ(Base::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xef\xbf\xbd"
                                                                             "a");
    EXPECT_EQ(Base::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
}

TEST(Text, CaseChangesTouchOnlyAsciiLetters)
{
    EXPECT_EQ(Base::ToLowerAscii("MixED \xc3\x89t\xc3\xa9 123"), "mixed \xc3\x89t\xc3\xa9 123");
    EXPECT_EQ(Base::ToUpperAscii("mixed_z"), "MIXED_Z");
    EXPECT_TRUE(Base::EqualsIgnoreCaseAscii("PlayerSupportProfile", "playersupportprofile"));
    EXPECT_FALSE(Base::EqualsIgnoreCaseAscii("a", "ab"));
    EXPECT_FALSE(Base::EqualsIgnoreCaseAscii("[", "{"));
}

TEST(Text, TrimAndSplitKeepEveryPiece)
{
    EXPECT_EQ(Base::Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Base::Trim(" \n "), "");
    EXPECT_EQ(Base::Split("a,,b", ','), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(Base::Split("", ','), (std::vector<std::string_view>{""}));
    EXPECT_EQ(Base::Split("a|", '|'), (std::vector<std::string_view>{"a", ""}));
}
