#pragma once

#include "base/Object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaneEngine
{

/// A little-endian reader or writer over bytes, for the messages that the scripts build and take apart. A buffer is
/// in one mode for its whole life, chosen by its constructor: a fresh buffer writes, a buffer over bytes reads.
///
/// A text is its UTF-8 byte count as a 7-bit variable-length integer (low bits first, the high bit set on every byte
/// but the last) followed by the bytes; `WriteBytes` puts an int32 count in front. Reading past the end, using the
/// other mode's operations, or using a closed buffer raises an error to the caller.
class ByteBuffer : public Base::Object
{
public:
    /// Write mode.
    ByteBuffer();
    /// Read mode over a copy of `data`.
    explicit ByteBuffer(std::string data);

    std::uint8_t ReadByte();
    std::int16_t ReadShort();
    std::int32_t ReadInt();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();
    std::string ReadBytes();

    void WriteByte(std::uint8_t value);
    void WriteShort(std::int16_t value);
    void WriteInt(std::int32_t value);
    void WriteLong(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view value);
    void WriteBytes(std::string_view value);

    /// Nothing is held back, so there is nothing to push out; kept for the scripts that call it.
    void Flush();
    /// A copy of everything written.
    std::string ToBytes();
    /// Drops the bytes; any later use raises.
    void Close();

    /// Bytes not read yet.
    std::size_t RemainingBytes() const;

private:
    enum class Mode
    {
        Read,
        Write,
        Closed,
    };

    void Require(Mode mode) const;
    std::string_view Take(std::size_t count);
    template <class T>
    T ReadNumber();
    template <class T>
    void WriteNumber(T value);
    std::size_t ReadCount7Bit();

    Mode m_mode;
    std::string m_stream;
    std::size_t m_position = 0;
};

} // namespace CorvaneEngine
