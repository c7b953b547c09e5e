#pragma once

#include "runtime/ui/Graphic.h"

#include <string>

namespace Runtime
{

/// The UI's plain text: a text and a whole-number font size. It draws a quad for each character that is not blank.
class Text : public Graphic
{
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);

protected:
    int MeshVertexCount() const override;

private:
    std::string m_text;
    int m_fontSize = 14;
};

} // namespace Runtime
