#include "corvane/network/WebSocketFrames.h"

#include "base/Errors.h"

#include <utility>

namespace CorvaneEngine
{

void WebSocketFrames::Append(std::string_view bytes)
{
    Compact();
    m_input.append(bytes);
}

void WebSocketFrames::Compact()
{
    m_input.erase(0, m_at);
    m_at = 0;
}

std::optional<WebSocketFrames::Frame> WebSocketFrames::Next()
{
    if (std::exchange(m_handedMessage, false))
    {
        if (m_message.capacity() > keptMessageBytes)
            m_message = std::string();
        else
            m_message.clear();
    }
    for (;;)
    {
        const std::size_t left = m_input.size() - m_at;
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_input.data() + m_at);
        if (left < 2)
            return std::nullopt;
        const bool final = bytes[0] & 0x80;
        const auto opcode = static_cast<Opcode>(bytes[0] & 0x0F);
        std::uint64_t size = bytes[1] & 0x7F;
        std::size_t header = 2;
        if (bytes[0] & 0x70)
            throw Base::FormatError("A WebSocket frame with reserved bits set");
        if (bytes[1] & 0x80)
            throw Base::FormatError("A masked WebSocket frame from the server");
        if (size == 126 || size == 127)
        {
            const std::size_t extra = size == 126 ? 2 : 8;
            if (left < header + extra)
                return std::nullopt;
            size = 0;
            for (std::size_t i = 0; i < extra; ++i)
                size = size << 8 | bytes[header + i];
            header += extra;
        }
        const bool control = static_cast<std::uint8_t>(opcode) & 0x08;
        if (control && (!final || size > 125))
            throw Base::FormatError("A malformed WebSocket control frame");
        if (!control && (size > MAX_MESSAGE_BYTES || m_message.size() + size > MAX_MESSAGE_BYTES))
            throw Base::FormatError("A WebSocket message over the size the client takes");
        if (left - header < size)
            return std::nullopt;
        const std::string_view payload(m_input.data() + m_at + header, size);
        m_at += header + size;

        switch (opcode)
        {
        case Opcode::Text:
        case Opcode::Binary:
            if (m_inMessage)
                throw Base::FormatError("A WebSocket message began inside another");
            m_messageIsText = opcode == Opcode::Text;
            if (final)
            {
                if (m_messageIsText)
                    return Frame{Kind::Text, payload};
                continue;
            }
            m_inMessage = true;
            if (m_messageIsText)
                m_message.assign(payload);
            continue;
        case Opcode::Continuation:
            if (!m_inMessage)
                throw Base::FormatError("A WebSocket continuation outside a message");
            if (m_messageIsText)
                m_message.append(payload);
            if (!final)
                continue;
            m_inMessage = false;
            if (!m_messageIsText)
                continue;
            m_handedMessage = true;
            return Frame{Kind::Text, m_message};
        case Opcode::Ping:
            return Frame{Kind::Ping, payload};
        case Opcode::Pong:
            return Frame{Kind::Pong, payload};
        case Opcode::Close:
            return Frame{Kind::Close, payload};
        }
        throw Base::FormatError("A WebSocket frame of an unknown kind");
    }
}

} // namespace CorvaneEngine
