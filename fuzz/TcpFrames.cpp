// The game server's TCP stream, cut into frames as the socket's reads bring it. The first byte sets the size of the
// reads. The frames handed over, written again with their prefixes, must be exactly the bytes taken off the stream.

#include "FuzzSupport.h"
#include "corvane/network/SocketClient.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t readSize = data[0] + 1u;
    const auto bytes = Fuzz::Bytes(data + 1, size - 1);
    std::string stream;
    std::string framed; // what the handed-over payloads were, prefixes included
    std::size_t fed = 0;
    try
    {
        while (fed < bytes.size())
        {
            const auto piece = bytes.substr(fed, std::min(readSize, bytes.size() - fed));
            fed += piece.size();
            stream.append(piece);
            CorvaneEngine::SocketClient::CutFrames(stream, [&](const std::string& payload) {
                if (payload.size() > CorvaneEngine::SocketClient::MAX_PAYLOAD_SIZE)
                    std::abort();
                framed.push_back(static_cast<char>(payload.size() >> 8));
                framed.push_back(static_cast<char>(payload.size() & 0xFF));
                framed.append(payload);
            });
            if (framed + stream != bytes.substr(0, fed))
                std::abort();
        }
    }
    catch (const std::length_error&)
    {
        // The connection fails; what was handed over before stays handed over.
        if (bytes.substr(0, framed.size()) != framed)
            std::abort();
    }
    return 0;
}
