/*
 * Round-trips values through a writing ByteBuffer and a reading one made from its bytes, and pins
 * the wire format with literal byte strings. Values carry no type tag, so reads must follow the
 * order of the writes. Malformed counts must raise FormatError, while an operation of the wrong
 * mode or after Close must raise InvalidStateError.
 */
#include "base/Errors.h"
#include "corvane/network/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using CorvaneEngine::ByteBuffer;

TEST(ByteBuffer, WritesLittleEndianNumbersAndPrefixedTextsAndReadsThemBack)
{
    ByteBuffer writer;
    EXPECT_EQ(writer.ToBytes(), "");
    writer.WriteString("abc");
    writer.WriteBytes("xyz");
    // Eleven bytes: a one-byte text prefix and "abc", then a four-byte count and "xyz". The length
    // is explicit because the literal holds zeros, and "\x03" stands apart from "abc" because a, b
    // and c are hex digits that would extend the escape.
    EXPECT_EQ(writer.ToBytes(), std::string("\x03"
                                            "abc"
                                            "\x03\0\0\0"
                                            "xyz",
                                            11));

    writer.WriteByte(0xFE);
    writer.WriteShort(-2);
    writer.WriteInt(std::numeric_limits<std::int32_t>::min());
    writer.WriteLong(0x0102030405060708);
    writer.WriteFloat(1.5f);
    writer.WriteDouble(-0.25);
    const std::string longText(300, 'q');
    writer.WriteString(longText);
    writer.WriteString("");
    writer.Flush();

    ByteBuffer reader(writer.ToBytes());
    EXPECT_EQ(reader.ReadString(), "abc");
    EXPECT_EQ(reader.ReadBytes(), "xyz");
    EXPECT_EQ(reader.ReadByte(), 0xFE);
    EXPECT_EQ(reader.ReadShort(), -2);
    EXPECT_EQ(reader.ReadInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reader.ReadLong(), 0x0102030405060708);
    EXPECT_EQ(reader.ReadFloat(), 1.5f);
    EXPECT_EQ(reader.ReadDouble(), -0.25);
    EXPECT_EQ(reader.ReadString(), longText);
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.RemainingBytes(), 0u);
    EXPECT_THROW(reader.ReadByte(), Base::FormatError);
}

TEST(ByteBuffer, TheLongTextPrefixTakesSevenBitsAByteLowFirst)
{
    ByteBuffer writer;
    writer.WriteString(std::string(300, 'q'));
    // 300 is 2 * 128 + 44: the low seven bits, 0x2C, go first with the continuation bit 0x80,
    // giving 0xAC, and then 2.
    EXPECT_EQ(writer.ToBytes().substr(0, 2), "\xAC\x02");
}

TEST(ByteBuffer, RefusesCountsFromTheWireThatCannotBeRightBeforeAllocating)
{
    struct Case
    {
        std::string bytes;
        bool text;
        const char* why;
    };
    // Four bytes of 0xFF read as -1, and FF FF FF 7F as 2,147,483,647. In a text prefix the fifth
    // byte has room for four bits only: 0x0F fills them and gives -1, 0x7F overflows.
    const std::vector<Case> cases{
        {std::string("\xFF\xFF\xFF\xFF", 4), false, "a negative byte count"},
        {std::string("\x05\0\0\0"
                     "abc",
                     7),
         false, "a byte count beyond the end"},
        {std::string("\xFF\xFF\xFF\x7F", 4) + "a", false, "a huge byte count"},
        {"\x05"
         "abc",
         true, "a text length beyond the end"},
        {"\xFF\xFF\xFF\xFF\x0F", true, "a negative text length"},
        {"\x80\x80\x80\x80\x80\x01", true, "a text prefix over five bytes"},
        {"\xFF\xFF\xFF\xFF\x7F", true, "a text prefix beyond 32 bits"},
        {"\x80", true, "a text prefix cut short"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        ByteBuffer reader(c.bytes);
        if (c.text)
            EXPECT_THROW(reader.ReadString(), Base::FormatError);
        else
            EXPECT_THROW(reader.ReadBytes(), Base::FormatError);
    }
}

TEST(ByteBuffer, OffersOnlyTheOperationsOfItsModeAndNothingOnceClosed)
{
    ByteBuffer writer;
    EXPECT_THROW(writer.ReadInt(), Base::InvalidStateError);
    ByteBuffer reader(std::string("\1\0\0\0", 4));
    EXPECT_THROW(reader.WriteInt(1), Base::InvalidStateError);
    EXPECT_THROW(reader.ToBytes(), Base::InvalidStateError);
    reader.Close();
    // Four bytes are still unread, so it is the close that raises here and not the end of the
    // data.
    EXPECT_THROW(reader.ReadInt(), Base::InvalidStateError);
    writer.Close();
    EXPECT_THROW(writer.WriteByte(1), Base::InvalidStateError);
}
