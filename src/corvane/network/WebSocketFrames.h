#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CorvaneEngine
{

/// The frames that a WebSocket server sends, cut from the bytes as the socket's reads bring them.
///
/// It answers whole text messages, their fragments joined, and the control frames; binary messages are cut and
/// dropped. It keeps the start of a frame that has not fully arrived. A frame that the protocol forbids of a server
/// (reserved bits, a mask, a malformed control frame, a fragment out of place, an unknown kind) or a message over
/// `MAX_MESSAGE_BYTES` raises `Base::FormatError`; the stream cannot be read past it.
class WebSocketFrames
{
public:
    /// As large a message as the client takes; a longer one is a failure, not an allocation.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 16 * 1024 * 1024;

    enum class Kind
    {
        Text,
        Ping,
        Pong,
        Close,
    };

    /// A whole text message or a control frame. The payload lies in the reader and stays valid until its next call.
    struct Frame
    {
        Kind kind;
        std::string_view payload;
    };

    /// Adds the bytes that a read brought.
    void Append(std::string_view bytes);
    /// The next message or control frame in the bytes added, or none until more bytes come.
    std::optional<Frame> Next();

private:
    enum class Opcode : std::uint8_t
    {
        Continuation = 0x0,
        Text = 0x1,
        Binary = 0x2,
        Close = 0x8,
        Ping = 0x9,
        Pong = 0xA,
    };

    // A joined message of this size or less keeps its buffer for the next one.
    static constexpr std::size_t keptMessageBytes = 64 * 1024;

    /// Drops the bytes taken, so that the input holds only what is still to be cut.
    void Compact();

    // What was read; the bytes before `m_at` have been cut.
    std::string m_input;
    std::size_t m_at = 0;
    // The fragments of the message under way, when it is a text.
    std::string m_message;
    bool m_inMessage = false;
    bool m_messageIsText = false;
    // The last answer was the joined message, which goes at the next call.
    bool m_handedMessage = false;
};

} // namespace CorvaneEngine
