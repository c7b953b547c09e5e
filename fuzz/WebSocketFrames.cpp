// The game server's WebSocket stream after the opening, cut into messages and control frames as the socket's reads
// bring it. The first byte sets the size of the reads. However the reads split the stream, the same messages and
// control frames come out, in the same order, up to the same fault.

#include "corvane/network/WebSocketFrames.h"

#include "FuzzSupport.h"
#include "base/Errors.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

using CorvaneEngine::WebSocketFrames;

struct Cut
{
    std::vector<std::pair<WebSocketFrames::Kind, std::string>> frames;
    bool failed = false;
};

Cut CutStream(std::string_view bytes, std::size_t readSize)
{
    Cut cut;
    WebSocketFrames reader;
    try
    {
        for (std::size_t fed = 0; fed < bytes.size(); fed += readSize)
        {
            reader.Append(bytes.substr(fed, readSize));
            while (const auto frame = reader.Next())
            {
                const bool control = frame->kind != WebSocketFrames::Kind::Text;
                if (frame->payload.size() > (control ? 125 : WebSocketFrames::MAX_MESSAGE_BYTES))
                    std::abort();
                cut.frames.emplace_back(frame->kind, std::string(frame->payload));
            }
        }
    }
    catch (const Base::FormatError&)
    {
        cut.failed = true;
    }
    return cut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t readSize = data[0] + 1u;
    const auto bytes = Fuzz::Bytes(data + 1, size - 1);
    const Cut inReads = CutStream(bytes, readSize);
    const Cut whole = CutStream(bytes, std::max<std::size_t>(bytes.size(), 1));
    if (inReads.failed != whole.failed || inReads.frames != whole.frames)
        std::abort();
    return 0;
}
