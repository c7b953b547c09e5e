#pragma once

#include "base/Event.h"
#include "base/Object.h"
#include "uikit/EventListener.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace UiKit
{

class GComponent;

/// One element of the UI tree: named, sized and placed in UI units, shown or hidden. Disposing it takes it out of
/// its parent and makes it read as none.
class GObject : public Base::Object
{
public:
    ~GObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    float x() const { return m_position.x; }
    float y() const { return m_position.y; }
    void SetXY(float x, float y) { m_position = {x, y}; }
    float width() const { return m_size.x; }
    float height() const { return m_size.y; }
    void SetSize(float width, float height) { m_size = {width, height}; }
    bool visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    /// Shown, with every parent up to the root, and not disposed.
    bool IsShown() const;

    GComponent* parent() const { return m_parent; }
    /// Places the element in the middle of its parent.
    void Center();
    /// Keeps the element as large as its parent whenever the parent's size changes.
    void MakeFullScreen();
    bool FollowsParentSize() const { return m_followsParent; }

    /// A finger's click on the element.
    EventListener& onClick() { return *m_onClick; }
    /// What a finger does: raises the click, when the element is shown.
    virtual void PerformClick();

    /// Disposed elements read as none. Disposing a component disposes its children.
    void Dispose();

protected:
    GObject() = default;
    /// After the element was taken out of the tree.
    virtual void OnDispose() {}

private:
    friend class GComponent;

    std::string m_name;
    glm::vec2 m_position{0.0f};
    glm::vec2 m_size{0.0f};
    bool m_visible = true;
    bool m_followsParent = false;
    GComponent* m_parent = nullptr;
    std::shared_ptr<EventListener> m_onClick = std::make_shared<EventListener>(*this, "onClick");
};

/// A drawn shape; the kit keeps what it draws.
class GGraph : public GObject
{
public:
    /// A rectangle of the element's new size: its outline's width and colour, and its fill colour (RGBA, 0 to 1).
    void DrawRect(float width, float height, int lineSize, glm::vec4 lineColor, glm::vec4 fillColor);

    int lineSize() const { return m_lineSize; }
    glm::vec4 lineColor() const { return m_lineColor; }
    glm::vec4 fillColor() const { return m_fillColor; }
    bool isRect() const { return m_rect; }

private:
    int m_lineSize = 0;
    glm::vec4 m_lineColor{0.0f};
    glm::vec4 m_fillColor{0.0f};
    bool m_rect = false;
};

/// A text on screen.
class GTextField : public GObject
{
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }

private:
    std::string m_text;
};

/// A bar that shows a value between its minimum and maximum (0 and 100 unless the package says otherwise).
class GProgressBar : public GObject
{
public:
    double value() const { return m_value; }
    /// Kept within the bar's range.
    void SetValue(double value);
    double max() const { return m_max; }
    void SetMax(double max) { m_max = max; }

private:
    double m_value = 0;
    double m_max = 100;
};

/// A button: its title. A click calls its `onClick` listeners in the order in which they were added; one that
/// raises stops the click there and the error reaches the clicker.
class GButton : public GObject
{
public:
    const std::string& title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

private:
    std::string m_title;
};

/// The pages of a component, one selected at a time (the layouts of a message box, say).
class Controller : public Base::Object
{
public:
    Controller(std::string name, int pageCount) : m_name(std::move(name)), m_pageCount(pageCount) {}
    const std::string& name() const { return m_name; }
    int pageCount() const { return m_pageCount; }
    int selectedIndex() const { return m_selectedIndex; }
    /// An index outside the pages raises `ArgumentError`.
    void SetSelectedIndex(int index);

private:
    std::string m_name;
    int m_pageCount;
    int m_selectedIndex = 0;
};

} // namespace UiKit
