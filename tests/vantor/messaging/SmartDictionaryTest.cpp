#include "vantor/messaging/SmartDictionary.h"

#include "runtime/io/Log.h"

#include <boost/describe/enum.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

enum class Colour
{
    red = 0,
    green = 1,
    blue = 2,
};
BOOST_DESCRIBE_ENUM(Colour, red, green, blue)

// Collects what the error log receives.
class ErrorLog
{
public:
    ErrorLog()
        : m_connection(Runtime::Log::ConnectMessageLogged([this](Runtime::LogType type, std::string_view text) {
              if (type == Runtime::LogType::Error)
                  lines.emplace_back(text);
          }))
    {
        Runtime::Log::SetEcho(false);
    }
    ~ErrorLog() { Runtime::Log::SetEcho(true); }

    std::vector<std::string> lines;

private:
    Base::Connection m_connection;
};

} // namespace

using Vantor::HashedString;
using Vantor::SmartDictionary;

TEST(SmartDictionary, ReadsLenientlyAndLogsWhatDoesNotConvert)
{
    ErrorLog log;
    struct Case
    {
        Base::Value stored;
        int expected;
        bool logged;
    };
    const Case cases[] = {
        {"42", 42, false},
        {" -7 ", -7, false},
        {"4.2", -1, true},
        {4.5, 4, false},
        {5.5, 6, false},
        {-2.5, -2, false},
        {true, 1, false},
        {"x", -1, true},
        {3'000'000'000LL, -1, true},
        {Base::Value(), -1, false},
    };
    for (const auto& each : cases)
    {
        log.lines.clear();
        SmartDictionary dictionary;
        dictionary.Set("n", each.stored);
        EXPECT_EQ(dictionary.GetValue<int>("n", -1), each.expected) << each.stored.ToString();
        EXPECT_EQ(!log.lines.empty(), each.logged) << each.stored.ToString();
    }

    SmartDictionary dictionary;
    EXPECT_EQ(dictionary.GetValue<int>("missing", 9), 9);
    dictionary.Set("flag", "true");
    EXPECT_TRUE(dictionary.GetValue<bool>("flag"));
    dictionary.Set("flag", "1");
    EXPECT_TRUE(dictionary.GetValue<bool>("flag", true)) << "the fallback: '1' is no boolean text";
    EXPECT_FALSE(dictionary.GetValue<bool>("flag", false));
    dictionary.Set("flag", 0.0);
    EXPECT_FALSE(dictionary.GetValue<bool>("flag", true));
    dictionary.Set("seven", 7);
    EXPECT_EQ(dictionary.GetValue<std::string>("seven"), "7");
    dictionary.Set("half", 0.5);
    EXPECT_EQ(dictionary.GetValue<std::string>("half"), "0.5");
    dictionary.Set("yes", true);
    EXPECT_EQ(dictionary.GetValue<std::string>("yes"), "True");
    dictionary.Set("big", "1,234.5e1");
    EXPECT_DOUBLE_EQ(dictionary.GetValue<double>("big"), 12345.0);
    dictionary.Set("huge", "1e39");
    EXPECT_EQ(dictionary.GetValue<float>("huge"), std::numeric_limits<float>::infinity());
    dictionary.Set("huge", -1e300);
    EXPECT_EQ(dictionary.GetValue<float>("huge"), -std::numeric_limits<float>::infinity());
    dictionary.Set("name", "level");
    EXPECT_EQ(dictionary.GetValue<HashedString>("name"), HashedString("level"));
    dictionary.Set("key", HashedString("kind"));
    EXPECT_EQ(dictionary.GetValue<std::string>("key"), "kind");
    EXPECT_EQ(dictionary.GetValue<HashedString>("key").ToString(), "kind");
    EXPECT_EQ(dictionary.GetValue<std::optional<HashedString>>("name"), HashedString("level"));
    EXPECT_EQ(dictionary.GetValue<std::optional<HashedString>>("seven"), std::nullopt);
    EXPECT_THROW(dictionary.At("missing"), Base::ArgumentError);
    EXPECT_THROW(dictionary.Set(HashedString(), 1), Base::ArgumentError);
}

// A number text beyond a double's range reads as an infinity when it is too large and as zero when it is too small,
// whether its size comes from its digits or from its exponent.
TEST(SmartDictionary, ReadsNumberTextsBeyondADoublesRangeByTheirSize)
{
    const std::string zeros(400, '0');
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, double>> cases = {
        {"1e400", infinity},       {"-1e400", -infinity},       {"1e-400", 0.0},
        {"1" + zeros, infinity},   {"-1" + zeros, -infinity},   {"1" + zeros + "e-5", infinity},
        {"0." + zeros + "1", 0.0}, {"0." + zeros + "1e5", 0.0}, {"1" + zeros + "e-800", 0.0},
    };
    SmartDictionary dictionary;
    for (const auto& [text, expected] : cases)
    {
        dictionary.Set("number", text);
        EXPECT_EQ(dictionary.GetValue<double>("number", 7.0), expected)
            << text.substr(0, 8) << "... of " << text.size() << " characters";
    }
}

TEST(SmartDictionary, ReadsEnumeratorsFromNamesAndDecimalTextsOnly)
{
    ErrorLog log;
    SmartDictionary dictionary;
    dictionary.Set("c", 2);
    EXPECT_EQ(dictionary.GetValue<Colour>("c", Colour::green), Colour::green) << "a number is no enumerator";
    EXPECT_FALSE(log.lines.empty());
    dictionary.Set("c", "2");
    EXPECT_EQ(dictionary.GetValue<Colour>("c"), Colour::blue);
    dictionary.Set("c", " green ");
    EXPECT_EQ(dictionary.GetValue<Colour>("c"), Colour::green);
    dictionary.Set("c", "Green");
    EXPECT_THROW(dictionary.GetValue<Colour>("c"), Base::ArgumentError) << "names are case-sensitive";
    EXPECT_THROW(dictionary.GetValue<std::optional<Colour>>("c"), Base::ArgumentError);
    dictionary.Set("c", "blue");
    EXPECT_EQ(dictionary.GetValue<std::optional<Colour>>("c"), Colour::blue);
    dictionary.Set("c", Colour::red);
    EXPECT_EQ(dictionary.GetValue<Colour>("c", Colour::blue), Colour::red);
    EXPECT_EQ(dictionary.GetValue<std::string>("c"), "red");
    EXPECT_EQ(dictionary.GetValue<int>("c", -1), 0);
    EXPECT_EQ(dictionary.GetValue<std::optional<int>>("absent"), std::nullopt);
}

TEST(SmartDictionary, ParsesQueries)
{
    const auto buy = SmartDictionary::ConstructFromQuery("buy?item=sword&count=2");
    EXPECT_EQ(buy->Count(), 4u);
    EXPECT_EQ(buy->GetValue<std::string>("item"), "sword");
    EXPECT_EQ(buy->GetValue<std::string>("count"), "2");
    EXPECT_EQ(buy->queryName(), "buy");
    EXPECT_EQ(buy->originalQuery(), "buy?item=sword&count=2");

    const auto empty = SmartDictionary::ConstructFromQuery("buy?");
    EXPECT_EQ(empty->Count(), 3u);
    ASSERT_TRUE(empty->Contains(""));
    EXPECT_TRUE(empty->At("").IsNone());

    const auto twice = SmartDictionary::ConstructFromQuery("a?b?c=1");
    EXPECT_TRUE(twice->Contains("b"));
    EXPECT_FALSE(twice->Contains("c"));

    const auto plain = SmartDictionary::ConstructFromQuery("x=%3D%26&queryName=mine");
    EXPECT_EQ(plain->GetValue<std::string>("x"), "=&");
    EXPECT_EQ(plain->queryName(), "mine") << "no '?': the pair stays";
    EXPECT_EQ(plain->originalQuery(), "x=%3D%26&queryName=mine");

    const auto reserved = SmartDictionary::ConstructFromQuery("n?queryName=x&originalQuery=y");
    EXPECT_EQ(reserved->queryName(), "n");
    EXPECT_EQ(reserved->originalQuery(), "n?queryName=x&originalQuery=y");

    EXPECT_EQ(SmartDictionary::EscapeQueryFragment("a?b=c&d%"), "a%3Fb%3Dc%26d%");
    EXPECT_EQ(SmartDictionary::UnescapeQueryFragment("%3F%3D%26%3f"), "?=&%3f");
}
