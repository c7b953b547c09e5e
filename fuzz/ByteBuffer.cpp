// Messages from the game server, taken apart by the scripts through a reading ByteBuffer. The first byte of the
// input chooses the order of the reads, the rest is the message; a read past the end must raise and nothing worse.

#include "corvane/network/ByteBuffer.h"

#include "FuzzSupport.h"
#include "base/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    unsigned plan = data[0];
    CorvaneEngine::ByteBuffer buffer(std::string(Fuzz::Bytes(data + 1, size - 1)));
    try
    {
        while (buffer.RemainingBytes() > 0)
        {
            switch (plan % 8)
            {
            case 0:
                buffer.ReadByte();
                break;
            case 1:
                buffer.ReadShort();
                break;
            case 2:
                buffer.ReadInt();
                break;
            case 3:
                buffer.ReadLong();
                break;
            case 4:
                buffer.ReadFloat();
                break;
            case 5:
                buffer.ReadDouble();
                break;
            case 6:
                buffer.ReadString();
                break;
            case 7:
                buffer.ReadBytes();
                break;
            }
            // A full-period step over the byte's values, so that one seed byte gives a long varied order.
            plan = (plan * 5 + 3) & 0xFF;
        }
    }
    catch (const Base::Error&)
    {}
    return 0;
}
