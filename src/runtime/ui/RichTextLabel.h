#pragma once

#include "runtime/ui/Graphic.h"

#include <optional>
#include <string>
#include <vector>

namespace Runtime
{

class Camera;

/// The rich-text package's UI label: a text with markup and a fractional font size, and the links in it
/// (`<link="id">shown text</link>`, or `<link=id>`), which can be looked up under a screen point. Other tags are
/// markup and take no room.
///
/// Headless, the label lays its characters out in fixed cells, half the font size wide and the font size high, from
/// the top left corner of its rect, wrapping at its right edge and at line breaks; a link covers the cells of its
/// characters.
class RichTextLabel : public Graphic
{
public:
    struct Link
    {
        std::string id;
        std::string text;
    };

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size);

    /// The text without markup.
    std::string GetParsedText() const;
    /// The link under the screen point; `camera` is the canvas's camera, or none for an overlay.
    std::optional<Link> FindIntersectingLink(glm::vec2 screenPoint, const Camera* camera) const;

protected:
    int MeshVertexCount() const override;

private:
    struct Character
    {
        std::string bytes;
        int link = -1;
    };
    struct Parsed
    {
        std::vector<Character> characters;
        std::vector<Link> links;
    };
    Parsed Parse() const;

    std::string m_text;
    float m_fontSize = 36;
};

} // namespace Runtime
