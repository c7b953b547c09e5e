/*
 * Reads or writes numbers and length-prefixed bytes over one string, checking the mode before
 * either. Reads go through `Take`, which checks the bounds and moves the position; writes append
 * at the end. Numbers are copied in native byte order, which the assertion ties to the wire's.
 */
#include "corvane/network/ByteBuffer.h"

#include "base/Errors.h"

#include <bit>
#include <cstring>
#include <limits>

namespace CorvaneEngine
{

namespace
{

// The wire is little-endian; so is every machine the client runs on.
static_assert(std::endian::native == std::endian::little);

} // namespace

ByteBuffer::ByteBuffer() : m_mode(Mode::Write) {}

ByteBuffer::ByteBuffer(std::string data) : m_mode(Mode::Read), m_stream(std::move(data)) {}

void ByteBuffer::Require(Mode mode) const
{
    // Tested first, so that a closed buffer is reported as closed and not as one in the wrong
    // mode.
    if (m_mode == Mode::Closed)
        throw Base::InvalidStateError("The ByteBuffer is closed");
    if (m_mode != mode)
        throw Base::InvalidStateError(mode == Mode::Read ? "The ByteBuffer writes and cannot read"
                                                         : "The ByteBuffer reads and cannot write");
}

// The view points into the stream and holds only until the stream changes, so the callers copy the
// bytes out at once.
std::string_view ByteBuffer::Take(std::size_t count)
{
    Require(Mode::Read);
    // Comparing with the remainder avoids a sum of position and count that could overflow. The
    // throw comes before the move, so a refused take leaves the position where it was.
    if (count > RemainingBytes())
        throw Base::FormatError("Unable to read beyond the end of the ByteBuffer");
    const std::string_view bytes(m_stream.data() + m_position, count);
    m_position += count;
    return bytes;
}

template <class T>
T ByteBuffer::ReadNumber()
{
    const auto bytes = Take(sizeof(T));
    T value;
    // Copied rather than cast, since a number may start at a position that is not aligned for its
    // type.
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

template <class T>
void ByteBuffer::WriteNumber(T value)
{
    Require(Mode::Write);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    m_stream.append(bytes, sizeof(T));
}

std::size_t ByteBuffer::RemainingBytes() const
{
    // Cannot wrap below zero: `Take` never moves the position past the size, and `Close` resets
    // both.
    return m_stream.size() - m_position;
}

std::uint8_t ByteBuffer::ReadByte()
{
    return ReadNumber<std::uint8_t>();
}
std::int16_t ByteBuffer::ReadShort()
{
    return ReadNumber<std::int16_t>();
}
std::int32_t ByteBuffer::ReadInt()
{
    return ReadNumber<std::int32_t>();
}
std::int64_t ByteBuffer::ReadLong()
{
    return ReadNumber<std::int64_t>();
}
float ByteBuffer::ReadFloat()
{
    return ReadNumber<float>();
}
double ByteBuffer::ReadDouble()
{
    return ReadNumber<double>();
}

std::size_t ByteBuffer::ReadCount7Bit()
{
    // An int32 takes five bytes at most; the fifth may carry only its top four bits.
    std::uint32_t count = 0;
    // Each byte adds seven bits, lowest first: 0xAC 0x02 gives 0x2C = 44, then 2 << 7 = 256,
    // together 300.
    for (int shift = 0; shift < 35; shift += 7)
    {
        const std::uint8_t byte = ReadByte();
        if (shift == 28 && byte > 0x0F)
            throw Base::FormatError("The ByteBuffer holds a text length beyond 32 bits");
        count |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
        {
            // Five bytes can still set bit 31: FF FF FF FF 0F makes 0xFFFFFFFF, which is -1 as an
            // int32 and is refused.
            const auto signedCount = static_cast<std::int32_t>(count);
            if (signedCount < 0)
                throw Base::FormatError("The ByteBuffer holds a negative text length");
            return static_cast<std::size_t>(signedCount);
        }
    }
    throw Base::FormatError("The ByteBuffer holds a text length of more than five bytes");
}

// Both counts come from the wire: they are checked against what is there before anything is allocated.
std::string ByteBuffer::ReadString()
{
    const std::size_t count = ReadCount7Bit();
    return std::string(Take(count));
}

std::string ByteBuffer::ReadBytes()
{
    const std::int32_t count = ReadInt();
    // Refused before the cast, which would turn -1 into an enormous size.
    if (count < 0)
        throw Base::FormatError("The ByteBuffer holds a negative byte count");
    return std::string(Take(static_cast<std::size_t>(count)));
}

void ByteBuffer::WriteByte(std::uint8_t value)
{
    WriteNumber(value);
}
void ByteBuffer::WriteShort(std::int16_t value)
{
    WriteNumber(value);
}
void ByteBuffer::WriteInt(std::int32_t value)
{
    WriteNumber(value);
}
void ByteBuffer::WriteLong(std::int64_t value)
{
    WriteNumber(value);
}
void ByteBuffer::WriteFloat(float value)
{
    WriteNumber(value);
}
void ByteBuffer::WriteDouble(double value)
{
    WriteNumber(value);
}

void ByteBuffer::WriteString(std::string_view value)
{
    Require(Mode::Write);
    // The reader takes the count as an int32, so a longer text could not be read back. The check
    // precedes the first push, so a refused text leaves the stream unchanged.
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw Base::ArgumentError("A ByteBuffer text holds at most 2 GiB");
    auto count = static_cast<std::uint32_t>(value.size());
    // The reverse of `ReadCount7Bit`: 300 writes 0x2C | 0x80 = 0xAC, then 300 >> 7 = 2 as the last
    // byte. An empty text skips the loop and writes a single zero byte.
    while (count >= 0x80)
    {
        m_stream.push_back(static_cast<char>((count & 0x7F) | 0x80));
        count >>= 7;
    }
    m_stream.push_back(static_cast<char>(count));
    m_stream.append(value);
}

void ByteBuffer::WriteBytes(std::string_view value)
{
    Require(Mode::Write);
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw Base::ArgumentError("A ByteBuffer byte array holds at most 2 GiB");
    WriteInt(static_cast<std::int32_t>(value.size()));
    m_stream.append(value);
}

void ByteBuffer::Flush()
{
    Require(Mode::Write);
}

std::string ByteBuffer::ToBytes()
{
    Require(Mode::Write);
    return m_stream;
}

void ByteBuffer::Close()
{
    // Size and position drop to zero together, so `RemainingBytes`, which checks no mode, gives 0
    // afterwards.
    m_mode = Mode::Closed;
    m_stream = std::string();
    m_position = 0;
}

} // namespace CorvaneEngine
