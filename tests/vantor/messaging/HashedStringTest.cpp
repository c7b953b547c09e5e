#include "vantor/messaging/HashedString.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <unordered_map>

using Vantor::HashedString;

TEST(HashedString, HashesTheUtf16UnitsOfTheText)
{
    EXPECT_EQ(HashedString::DJB2Hash(""), 5381);
    EXPECT_EQ(HashedString::DJB2Hash("abc"), 193485963);
    EXPECT_EQ(HashedString::JenkinsHash(""), 0);
    EXPECT_EQ(HashedString::JenkinsHash("abc"), -317513893);
    // "é" is one UTF-16 unit (0xE9) and the clef two surrogates, whatever their UTF-8 bytes.
    EXPECT_EQ(HashedString::DJB2Hash("\xC3\xA9"), 5381 * 33 + 0xE9);
    EXPECT_EQ(HashedString::DJB2Hash("\xF0\x9D\x84\x9E"),
              static_cast<std::int32_t>((5381u * 33 + 0xD834) * 33 + 0xDD1E));
    // The digest of "abc" begins 90 01 50 98.
    EXPECT_EQ(HashedString::MD5Hash("abc"), static_cast<std::int32_t>(0x98500190u));
    EXPECT_EQ(HashedString("abc").GetHashCode(), 193485963);
    EXPECT_EQ(HashedString("abc", HashedString::Algorithm::jenkins).GetHashCode(), -317513893);
    EXPECT_THROW(HashedString::Hash("abc", static_cast<HashedString::Algorithm>(7)), Base::ArgumentError);
    // Bytes that are no UTF-8 hash as the replacement character, without failing.
    EXPECT_EQ(HashedString::DJB2Hash("\xFF"), 5381 * 33 + 0xFFFD);
}

TEST(HashedString, KeysWithTheSameHashAreTheSameKey)
{
    // 'Aa' and 'B@' collide under djb2: 65 * 33 + 97 == 66 * 33 + 64.
    const HashedString first("Aa");
    const HashedString second("B@");
    ASSERT_EQ(first.GetHashCode(), second.GetHashCode());
    EXPECT_EQ(first, second);

    std::unordered_map<HashedString, int, HashedString::Hasher> map;
    map.emplace(first, 1);
    map[second] = 2;
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first.ToString(), "Aa") << "the stored key keeps its text";
    EXPECT_EQ(map.begin()->second, 2);
}

TEST(HashedString, TheNullKeyIsNotTheEmptyKey)
{
    const HashedString null;
    const HashedString fromNullText(static_cast<const char*>(nullptr));
    const HashedString empty("");
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null, fromNullText);
    EXPECT_NE(null, empty);
    EXPECT_TRUE(HashedString::IsNullOrEmpty(null));
    EXPECT_TRUE(HashedString::IsNullOrEmpty(empty));
    EXPECT_FALSE(HashedString::IsNullOrEmpty(HashedString("a")));
    EXPECT_EQ(null.Text(), std::nullopt);
    EXPECT_EQ(empty.Text(), "");
    EXPECT_FALSE(null.Equals(null)) << "Equals wants a present key";
}

TEST(HashedString, EqualsAValueByItsHash)
{
    const HashedString key("Aa");
    EXPECT_TRUE(key.Equals(Base::Value("B@")));
    EXPECT_TRUE(key.Equals(HashedString("B@").ToValue()));
    EXPECT_FALSE(key.Equals(Base::Value(key.GetHashCode())));
    EXPECT_FALSE(key.Equals(Base::Value()));
    EXPECT_FALSE(key.Equals(Base::Value("Ab")));

    const auto back = HashedString::FromValue(key.ToValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToString(), "Aa");
    EXPECT_EQ(key.ToValue().ToString(), "Aa");
    EXPECT_FALSE(HashedString::FromValue(Base::Value("Aa")));
}
