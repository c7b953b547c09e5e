#include "base/Value.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Base::Value;
using Base::ValueKind;

namespace
{

enum class Mode : std::uint8_t
{
    Off,
    On,
};

struct Shape : Base::Object
{
    std::string ToString() const override { return "a shape"; }
};
struct Circle : Shape
{};
struct Square : Shape
{};

} // namespace

TEST(Value, EachConstructorMakesItsKind)
{
    const std::pair<Value, ValueKind> cases[] = {
        {Value(), ValueKind::None},
        {Value(true), ValueKind::Bool},
        {Value(7), ValueKind::Int32},
        {Value(std::int16_t(7)), ValueKind::Int32},
        {Value(std::uint16_t(7)), ValueKind::Int32},
        {Value(7u), ValueKind::Int64},
        {Value(std::int64_t(7)), ValueKind::Int64},
        {Value(7ll), ValueKind::Int64},
        {Value(std::uint64_t(7)), ValueKind::UInt64},
        {Value(7ull), ValueKind::UInt64},
        {Value(0.5f), ValueKind::Float},
        {Value(0.5), ValueKind::Double},
        {Value("text"), ValueKind::Text},
        {Value(std::string_view("text")), ValueKind::Text},
        {Value(Base::DateTime{1}), ValueKind::Date},
        {Value(Base::TimeSpan{1}), ValueKind::Span},
        {Value(Base::EnumValue{"Color", 1, "Red"}), ValueKind::Enum},
        {Value(boost::json::value(boost::json::array{1, 2})), ValueKind::Json},
        {Value(Base::ValueList{1, "a"}), ValueKind::List},
        {Value(std::make_shared<Circle>()), ValueKind::Object},
        {Value(std::shared_ptr<Circle>()), ValueKind::None},
        {Value(static_cast<const char*>(nullptr)), ValueKind::None},
        {Value(std::optional<double>()), ValueKind::None},
        {Value(std::optional<double>(1.5)), ValueKind::Double},
        {Value(std::optional<std::string>("")), ValueKind::Text},
    };
    for (const auto& [value, kind] : cases)
        EXPECT_EQ(value.Kind(), kind) << Base::KindName(kind);
}

TEST(Value, NumbersConvertBetweenKindsOnlyWhenExact)
{
    EXPECT_EQ(Value(42).As<std::int64_t>(), 42);
    EXPECT_EQ(Value(42).As<std::uint8_t>(), 42);
    EXPECT_EQ(Value(3.0).As<std::int32_t>(), 3);
    EXPECT_EQ(Value(-3.0f).As<std::int64_t>(), -3);
    EXPECT_EQ(Value(std::int64_t(1) << 53).As<double>(), 0x1p53);
    EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()).As<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Value(0x1p63).As<std::uint64_t>(), std::uint64_t(1) << 63);
    EXPECT_EQ(Value(0.1).As<float>(), 0.1f);
    EXPECT_EQ(Value(0.1f).As<double>(), double(0.1f));
    EXPECT_TRUE(std::isnan(Value(std::nan("")).As<float>()));
    EXPECT_EQ(Value(Base::EnumValue{"Color", 2, "Blue"}).As<int>(), 2);
    EXPECT_EQ(Value(1).As<Mode>(), Mode::On);
    EXPECT_EQ(Value(Base::EnumValue{"Mode", 1, "On"}).As<Mode>(), Mode::On);
    EXPECT_THROW(Value(256).As<Mode>(), Base::CastError);
    EXPECT_THROW(Value("On").As<Mode>(), Base::CastError);

    EXPECT_THROW(Value(-1).As<std::uint32_t>(), Base::CastError);
    EXPECT_THROW(Value(300).As<std::uint8_t>(), Base::CastError);
    EXPECT_THROW(Value(std::numeric_limits<std::int64_t>::max()).As<std::int32_t>(), Base::CastError);
    EXPECT_THROW(Value(std::numeric_limits<std::uint64_t>::max()).As<std::int64_t>(), Base::CastError);
    EXPECT_THROW(Value((std::int64_t(1) << 53) + 1).As<double>(), Base::CastError);
    EXPECT_THROW(Value(std::numeric_limits<std::int64_t>::max()).As<double>(), Base::CastError);
    EXPECT_THROW(Value(1.5).As<int>(), Base::CastError);
    EXPECT_THROW(Value(0x1p63).As<std::int64_t>(), Base::CastError);
    EXPECT_THROW(Value(0x1p64).As<std::uint64_t>(), Base::CastError);
    EXPECT_THROW(Value(std::nan("")).As<int>(), Base::CastError);
    EXPECT_THROW(Value(1e300).As<float>(), Base::CastError);
    EXPECT_THROW(Value(1.0).As<Base::EnumValue>(), Base::CastError);
}

TEST(Value, TextBoolAndNumbersNeverTurnIntoEachOther)
{
    EXPECT_THROW(Value("12").As<int>(), Base::CastError);
    EXPECT_THROW(Value(12).As<std::string>(), Base::CastError);
    EXPECT_THROW(Value(true).As<int>(), Base::CastError);
    EXPECT_THROW(Value(1).As<bool>(), Base::CastError);
    EXPECT_THROW(Value().As<int>(), Base::CastError);
    EXPECT_THROW(Value().As<std::string>(), Base::CastError);
    EXPECT_EQ(Value("12").As<std::string_view>(), "12");
    EXPECT_EQ(Value().As<std::optional<int>>(), std::nullopt);
    EXPECT_EQ(Value(5).As<std::optional<int>>(), 5);
    EXPECT_FALSE(Value(5.5).TryAs<int>());
    EXPECT_THROW(Value(5.5).As<std::optional<int>>(), Base::CastError);
}

TEST(Value, ACastErrorNamesWhatWasFoundAndWanted)
{
    try
    {
        (void)Value(1.5).As<int>();
        FAIL();
    }
    catch (const Base::CastError& error)
    {
        EXPECT_STREQ(error.what(), "Cannot read Double '1.5' as Int32");
    }
}

TEST(Value, ObjectsReadAsTheirClassOrRaise)
{
    const auto circle = std::make_shared<Circle>();
    const Value value(circle);
    EXPECT_EQ(value.AsObject<Circle>(), circle);
    EXPECT_EQ(value.AsObject<Shape>(), circle);
    EXPECT_EQ(value.As<std::shared_ptr<Base::Object>>(), circle);
    EXPECT_TRUE(value.Is<Shape>());
    EXPECT_FALSE(value.Is<Square>());
    EXPECT_THROW(value.AsObject<Square>(), Base::CastError);
    EXPECT_THROW(Value(3).AsObject<Circle>(), Base::CastError);
    EXPECT_EQ(Value().AsObject<Circle>(), nullptr);
    EXPECT_EQ(value.ToString(), "a shape");
}

TEST(Value, ToStringShowsWhatALogShows)
{
    const std::pair<Value, std::string> cases[] = {
        {Value(), ""},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(-42), "-42"},
        {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Value(0.1), "0.1"},
        {Value(0.1f), "0.1"},
        {Value(1.0 / 3), "0.3333333333333333"},
        {Value(100.0), "100"},
        {Value(1e14), "100000000000000"},
        {Value(1e15), "1E+15"},
        {Value(1234567.0f), "1234567"},
        {Value(12345678.0f), "1.2345678E+07"},
        {Value(0.0001), "0.0001"},
        {Value(0.00001), "1E-05"},
        {Value(-1.5e-300), "-1.5E-300"},
        {Value(5e-324), "5E-324"},
        {Value(1.7976931348623157e308), "1.7976931348623157E+308"},
        {Value(std::numeric_limits<double>::infinity()), "Infinity"},
        {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Value(std::nan("")), "NaN"},
        {Value("héllo"), "héllo"},
        {Value(Base::EnumValue{"Color", 1, "Red"}), "Red"},
        {Value(Base::EnumValue{"Color", 9, ""}), "9"},
        {Value(Base::DateTime{Base::DateTime::UnixEpochTicks}), "01/01/1970 00:00:00"},
        {Value(Base::DateTime{0}), "01/01/0001 00:00:00"},
        {Value(Base::DateTime{Base::DateTime::MaxTicks}), "12/31/9999 23:59:59"},
        {Value(Base::DateTime{Base::DateTime::UnixEpochTicks + 951782400LL * 10'000'000 + 45296LL * 10'000'000}),
         "02/29/2000 12:34:56"},
        {Value(Base::TimeSpan{0}), "00:00:00"},
        {Value(Base::TimeSpan{Base::TimeSpan::TicksPerDay + 90 * Base::TimeSpan::TicksPerMinute + 5}),
         "1.01:30:00.0000005"},
        {Value(Base::TimeSpan{-Base::TimeSpan::TicksPerSecond}), "-00:00:01"},
        {Value(Base::TimeSpan{std::numeric_limits<std::int64_t>::min()}), "-10675199.02:48:05.4775808"},
        {Value(boost::json::value{{"a", 1}}), R"({"a":1})"},
        {Value(Base::ValueList{1, "b", Value()}), "[1, b, ]"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.ToString(), text);
}

TEST(Value, NumbersAreEqualByValueAndTheRestByKindAndContent)
{
    const auto circle = std::make_shared<Circle>();
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_EQ(Value(1), Value(std::uint64_t(1)));
    EXPECT_EQ(Value(0.5f), Value(0.5));
    EXPECT_EQ(Value(-1), Value(std::int64_t(-1)));
    EXPECT_NE(Value(-1), Value(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_NE(Value((std::int64_t(1) << 53) + 1), Value(0x1p53));
    EXPECT_NE(Value(std::nan("")), Value(std::nan("")));
    EXPECT_NE(Value(0.1f), Value(0.1));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value(""));
    EXPECT_EQ(Value(), Value());
    EXPECT_EQ(Value(Base::EnumValue{"Color", 1, "Red"}), Value(Base::EnumValue{"Color", 1, "Red"}));
    EXPECT_NE(Value(Base::EnumValue{"Color", 1, "Red"}), Value(Base::EnumValue{"Mood", 1, "Red"}));
    EXPECT_EQ(Value(Base::ValueList{1, "a"}), Value(Base::ValueList{1.0, "a"}));
    EXPECT_EQ(Value(circle), Value(circle));
    EXPECT_NE(Value(circle), Value(std::make_shared<Circle>()));
    EXPECT_EQ(Value(Base::DateTime{5, Base::DateTimeKind::Utc}), Value(Base::DateTime{5}));
    EXPECT_NE(Value(Base::DateTime{5}), Value(Base::TimeSpan{5}));
}
