#pragma once

#include "base/Event.h"
#include "base/Object.h"

#include <glm/vec2.hpp>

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

    void Dispose();

protected:
    GObject() = default;

private:
    friend class GComponent;

    std::string m_name;
    glm::vec2 m_position{0.0f};
    glm::vec2 m_size{0.0f};
    bool m_visible = true;
    bool m_followsParent = false;
    GComponent* m_parent = nullptr;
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

/// Shows whatever an item address names ("ui://package/item", a file or a texture url).
class GLoader : public GObject
{
public:
    const std::string& url() const { return m_url; }
    void SetUrl(std::string url) { m_url = std::move(url); }

private:
    std::string m_url;
};

/// A button: its title, and the listeners that a click calls, in the order in which they were added.
class GButton : public GObject
{
public:
    const std::string& title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    /// The click's listeners. A listener that raises stops the click there and the error reaches the clicker.
    Base::Event<>& onClick() { return m_onClick; }
    /// What a finger does: calls the listeners, when the button is shown.
    void PerformClick();

private:
    std::string m_title;
    Base::Event<> m_onClick;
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
