// The WebSocket frames that a server sends, cut from the bytes however the socket's reads split them.

#include "base/Errors.h"
#include "corvane/network/WebSocketFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using CorvaneEngine::WebSocketFrames;

namespace
{

// Builds an unmasked frame, as a server sends it. The first byte goes in untouched, so that a test
// can set the final bit (0x80), the reserved bits and the opcode (the low four bits) to forbidden
// values too.
std::string Frame(std::uint8_t first, std::string_view payload)
{
    std::string frame(1, static_cast<char>(first));
    if (payload.size() < 126)
        frame.push_back(static_cast<char>(payload.size()));
    else if (payload.size() < 65536)
        frame += {'\x7E', static_cast<char>(payload.size() >> 8), static_cast<char>(payload.size() & 0xFF)};
    else
    {
        // Eight length bytes follow, high byte first: 70,000 is 0x11170 and gives 00 00 00 00 00
        // 01 11 70.
        frame.push_back('\x7F');
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.push_back(static_cast<char>(static_cast<std::uint64_t>(payload.size()) >> shift & 0xFF));
    }
    return frame.append(payload);
}

/// "kind:payload" for each frame that comes out, the reads `size` bytes each.
std::vector<std::string> Cut(std::string_view stream, std::size_t size)
{
    WebSocketFrames reader;
    std::vector<std::string> cut;
    for (std::size_t at = 0; at < stream.size(); at += size)
    {
        reader.Append(stream.substr(at, size));
        // Drained after each read, because one read can complete several frames. The names below
        // are indexed by the numeric value of the kind and must keep its order.
        while (const auto frame = reader.Next())
        {
            constexpr const char* kinds[] = {"text", "ping", "pong", "close"};
            cut.push_back(std::string(kinds[static_cast<int>(frame->kind)]) + ":" + std::string(frame->payload));
        }
    }
    return cut;
}

} // namespace

TEST(WebSocketFrames, GivesTheSameMessagesHoweverTheReadsSplitTheStream)
{
    const std::string longText(70000, 'x');
    // 0x01 opens a text, 0x00 continues it and 0x80 ends it. The ping between the fragments comes
    // out before the text it interrupts, and the continuation "too" is dropped with its binary
    // message.
    const std::string stream = Frame(0x81, "one") + Frame(0x01, "in ") + Frame(0x89, "ping") + Frame(0x00, "three ") +
                               Frame(0x80, "frames") + Frame(0x82, "binary, dropped") + Frame(0x02, "dropped ") +
                               Frame(0x80, "too") + Frame(0x81, longText) + Frame(0x81, "") + Frame(0x8A, "") +
                               Frame(0x88, "\x03\xE8");
    const std::vector<std::string> expected{"text:one", "ping:ping", "text:in three frames", "text:" + longText,
                                            "text:",    "pong:",     "close:\x03\xE8"};
    // Reads of one byte split every header and length; the last size hands over the whole stream
    // at once.
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}, stream.size()})
        EXPECT_EQ(Cut(stream, size), expected) << "reads of " << size;
}

TEST(WebSocketFrames, AFrameThatTheProtocolForbidsOfAServerRaises)
{
    // 0xC1 sets the reserved bit 0x40, and a second byte of 0x81 means masked with length 1.
    // Control frames hold at most 125 bytes. Both over-limit cases come to 16,777,217 bytes:
    // announced by one header, or as 16,777,216 on top of the one byte already held.
    const struct
    {
        const char* what;
        std::string stream;
    } cases[] = {
        {"reserved bits", Frame(0xC1, "x")},
        {"masked", std::string("\x81\x81", 2) + "mask" + "x"},
        {"a fragmented control frame", Frame(0x09, "")},
        {"a long control frame", Frame(0x89, std::string(126, 'p'))},
        {"a continuation outside a message", Frame(0x80, "x")},
        {"a message inside another", Frame(0x01, "a") + Frame(0x81, "b")},
        {"an unknown kind", Frame(0x83, "x")},
        // Refused on the header alone, before the payload is waited for.
        {"a message over the limit", std::string("\x81\x7F\x00\x00\x00\x00\x01\x00\x00\x01", 10)},
        {"fragments over the limit", Frame(0x01, "a") + std::string("\x80\x7F\x00\x00\x00\x00\x01\x00\x00\x00", 10)},
    };
    for (const auto& fault : cases)
    {
        WebSocketFrames reader;
        reader.Append(fault.stream);
        // The loop takes any good frames ahead of the faulty one; if it runs dry without raising,
        // the expectation fails.
        EXPECT_THROW(while (reader.Next()){}, Base::FormatError) << fault.what;
    }
}
