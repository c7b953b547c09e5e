/*
 * Splits marked-up text into visible characters and links, and finds the link under a screen
 * point. Parsing is the shared step: it drops the tags and gives each character the index of the
 * link it belongs to. The plain text, the vertex count and the link lookup each parse the text
 * anew, so there is no cached result to invalidate when the text changes.
 */
#include "runtime/ui/RichTextLabel.h"

#include "runtime/scene/SceneObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

#include <cmath>

namespace Runtime
{

namespace
{

// The lead byte's high bits give the length of a UTF-8 sequence: 0xC3 shifted right by 5 is 0x6,
// so 2 bytes. A stray continuation byte counts as 1, which keeps the parser moving forward.
std::size_t SequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

// The id of a link's opening tag body ("link=\"id\"", "link=id"), or none for another tag.
std::optional<std::string> LinkId(std::string_view tag)
{
    if (!tag.starts_with("link="))
        return std::nullopt;
    tag.remove_prefix(5);
    // Quotes go only as a matching pair; an id with a quote at one end keeps it.
    if (tag.size() >= 2 && (tag.front() == '"' || tag.front() == '\'') && tag.back() == tag.front())
        tag = tag.substr(1, tag.size() - 2);
    return std::string(tag);
}

} // namespace

void RichTextLabel::SetText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    SetVerticesDirty();
}

void RichTextLabel::SetFontSize(float size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    SetVerticesDirty();
}

RichTextLabel::Parsed RichTextLabel::Parse() const
{
    Parsed parsed;
    // An index and not a pointer, because the list of links may reallocate as it grows.
    int openLink = -1;
    for (std::size_t at = 0; at < m_text.size();)
    {
        if (m_text[at] == '<')
        {
            const auto end = m_text.find('>', at);
            // Without a closing bracket after it, the opening bracket falls through and is shown
            // as an ordinary character.
            if (end != std::string::npos)
            {
                const std::string_view tag(m_text.data() + at + 1, end - at - 1);
                if (auto id = LinkId(tag))
                {
                    parsed.links.push_back({std::move(*id), {}});
                    // Links do not nest: a second opening tag takes over, and the next closing tag
                    // leaves no link open.
                    openLink = static_cast<int>(parsed.links.size()) - 1;
                }
                else if (tag == "/link")
                    openLink = -1;
                at = end + 1;
                continue;
            }
        }
        // The cap keeps a sequence cut off at the end of the text from running past it.
        const auto length = std::min(SequenceLength(static_cast<unsigned char>(m_text[at])), m_text.size() - at);
        Character character{m_text.substr(at, length), openLink};
        if (openLink >= 0)
            parsed.links[static_cast<std::size_t>(openLink)].text += character.bytes;
        parsed.characters.push_back(std::move(character));
        at += length;
    }
    return parsed;
}

std::string RichTextLabel::GetParsedText() const
{
    std::string text;
    for (const auto& character : Parse().characters)
        text += character.bytes;
    return text;
}

int RichTextLabel::MeshVertexCount() const
{
    int quads = 0;
    // Spaces and line breaks get no quad, so "a b" has 8 vertices.
    for (const auto& character : Parse().characters)
        if (character.bytes != " " && character.bytes != "\n")
            ++quads;
    return quads * 4;
}

std::optional<RichTextLabel::Link> RichTextLabel::FindIntersectingLink(glm::vec2 screenPoint,
                                                                       const Camera* camera) const
{
    const auto* canvas = Canvas::FindInParents(Owner());
    glm::vec2 world;
    if (!canvas || !canvas->ScreenToWorld(screenPoint, world, camera) || m_fontSize <= 0)
        return std::nullopt;
    const UiRect area = rectTransform().WorldRect();
    const auto scale = Owner().LossyScale();
    const float cellWidth = m_fontSize * 0.5f * scale.x;
    const float lineHeight = m_fontSize * scale.y;
    if (!area.Contains(world) || cellWidth <= 0 || lineHeight <= 0)
        return std::nullopt;
    const int row = static_cast<int>(std::floor((area.y + area.height - world.y) / lineHeight));
    const int column = static_cast<int>(std::floor((world.x - area.x) / cellWidth));
    // A rect narrower than one cell still holds one character a line.
    const int perLine = std::max(1, static_cast<int>(std::floor(area.width / cellWidth)));

    const auto parsed = Parse();
    int line = 0;
    int cell = 0;
    for (const auto& character : parsed.characters)
    {
        if (character.bytes == "\n")
        {
            ++line;
            cell = 0;
            continue;
        }
        // Wrapping waits for the next character, so a line break right after a full line moves
        // down one line, not two.
        if (cell == perLine)
        {
            ++line;
            cell = 0;
        }
        if (line == row && cell == column)
            return character.link >= 0 ? std::optional(parsed.links[static_cast<std::size_t>(character.link)])
                                       : std::nullopt;
        ++cell;
    }
    return std::nullopt;
}

} // namespace Runtime
