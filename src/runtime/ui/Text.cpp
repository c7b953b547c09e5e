#include "runtime/ui/Text.h"

#include <algorithm>

namespace Runtime
{

void Text::SetText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    SetVerticesDirty();
}

void Text::SetFontSize(int size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    SetVerticesDirty();
}

int Text::MeshVertexCount() const
{
    // One quad a character: every byte that starts a UTF-8 sequence and is no blank.
    const auto visible = std::count_if(m_text.begin(), m_text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte & 0xC0) != 0x80 && byte != ' ' && byte != '\n' && byte != '\t' && byte != '\r';
    });
    return static_cast<int>(visible) * 4;
}

} // namespace Runtime
