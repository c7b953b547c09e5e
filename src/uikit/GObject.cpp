/*
 * Runs the element tree: a component shares ownership of its children, while a child points back
 * at its parent with a raw pointer, so adding, removing and disposing must update both sides.
 * Disposal marks the element dead, goes down through its children, leaves the parent and ends in
 * `OnDispose`. A click goes to the element's own listener, then to the nearest list above it.
 */
#include "uikit/GObject.h"

#include "base/Errors.h"
#include "uikit/GComponent.h"
#include "uikit/GList.h"

#include <algorithm>

namespace UiKit
{

GObject::~GObject()
{
    // A script may hold the listener longer than the element.
    m_onClick->m_owner = nullptr;
}

bool GObject::IsShown() const
{
    for (const GObject* object = this; object; object = object->m_parent)
        if (!object->m_visible || !object->IsAlive())
            return false;
    return true;
}

void GObject::Center()
{
    if (m_parent)
        SetXY((m_parent->width() - width()) / 2, (m_parent->height() - height()) / 2);
}

void GObject::MakeFullScreen()
{
    // Set even without a parent: `AddChild` sees the flag and calls this again, which applies the
    // size then.
    m_followsParent = true;
    if (m_parent)
    {
        SetSize(m_parent->width(), m_parent->height());
        SetXY(0, 0);
    }
}

void GObject::Dispose()
{
    if (!IsAlive())
        return;
    // Held while it leaves its parent, which may hold the last share.
    const auto self = weak_from_this().lock();
    // Marked dead before anything else, so that a `Dispose` called again from a child or from
    // `OnDispose` returns at once.
    SetAlive(false);
    if (auto* component = dynamic_cast<GComponent*>(this))
        component->DisposeChildren();
    if (m_parent)
        m_parent->RemoveChild(*this);
    OnDispose();
}

void GProgressBar::SetValue(double value)
{
    // With the default maximum of 100, 130 becomes 100 and -5 becomes 0.
    m_value = std::clamp(value, 0.0, m_max);
}

void GObject::PerformClick()
{
    if (!IsShown())
        return;
    // A listener may drop the last other share of the element; this one keeps it valid for the
    // walk below.
    const auto self = std::static_pointer_cast<GObject>(shared_from_this());
    m_onClick->Call();
    // The nearest list above hears a click on its item, or on anything inside it.
    for (GObject* child = this; child->m_parent && child->IsAlive(); child = child->m_parent)
        if (auto* list = dynamic_cast<GList*>(child->m_parent))
        {
            // The list is given its own direct child, not the element clicked: a click on a button
            // inside a list item reports the item.
            list->DispatchItemClick(std::static_pointer_cast<GObject>(child->shared_from_this()));
            break;
        }
}

void GGraph::DrawRect(float width, float height, int lineSize, glm::vec4 lineColor, glm::vec4 fillColor)
{
    SetSize(width, height);
    m_lineSize = lineSize;
    m_lineColor = lineColor;
    m_fillColor = fillColor;
    m_rect = true;
}

void Controller::SetSelectedIndex(int index)
{
    if (index < 0 || index >= m_pageCount)
        throw Base::ArgumentError("The controller " + m_name + " has no page " + std::to_string(index));
    m_selectedIndex = index;
}

GComponent::~GComponent() = default;

void GComponent::AddChild(const std::shared_ptr<GObject>& child)
{
    if (!child || !child->IsAlive())
        throw Base::ArgumentError("A disposed element cannot be added");
    // An element has one parent at most. Adding it again to the same component moves it to the
    // end, which is the topmost place for hit tests.
    if (child->m_parent)
        child->m_parent->RemoveChild(*child);
    child->m_parent = this;
    m_children.push_back(child);
    if (child->m_followsParent)
        child->MakeFullScreen();
}

void GComponent::RemoveChild(GObject& child)
{
    // The caller must hold a share of `child`: the erase may drop the component's own, and the
    // child is still written to afterwards.
    std::erase_if(m_children, [&](const auto& held) { return held.get() == &child; });
    child.m_parent = nullptr;
}

std::shared_ptr<GObject> GComponent::GetChild(std::string_view name) const
{
    for (const auto& child : m_children)
        if (child->IsAlive() && child->name() == name)
            return child;
    return nullptr;
}

std::shared_ptr<Controller> GComponent::GetController(std::string_view name) const
{
    for (const auto& controller : m_controllers)
        if (controller->name() == name)
            return controller;
    return nullptr;
}

std::shared_ptr<Transition> GComponent::GetTransition(std::string_view name) const
{
    for (const auto& transition : m_transitions)
        if (transition->name() == name)
            return transition;
    return nullptr;
}

// Goes down into components so that their own followers get the size too; `SetSize` alone would
// change just this element.
void GComponent::Resize(float width, float height)
{
    SetSize(width, height);
    for (const auto& child : m_children)
        if (child->FollowsParentSize())
        {
            if (auto* component = dynamic_cast<GComponent*>(child.get()))
                component->Resize(width, height);
            else
                child->SetSize(width, height);
        }
}

// Searches depth first, in child order. A hidden or disposed child rules out its whole subtree,
// but the visibility of the component asked is not looked at.
std::shared_ptr<GButton> GComponent::FindShownButton(std::string_view name) const
{
    for (const auto& child : m_children)
    {
        if (!child->IsAlive() || !child->visible())
            continue;
        if (auto button = std::dynamic_pointer_cast<GButton>(child); button && button->name() == name)
            return button;
        if (const auto* component = dynamic_cast<const GComponent*>(child.get()))
            if (auto found = component->FindShownButton(name))
                return found;
    }
    return nullptr;
}

void GComponent::DisposeChildren()
{
    for (const auto& transition : m_transitions)
        transition->Stop();
    // Over a copy, and with the parent pointer cleared first: the child's `Dispose` then skips
    // `RemoveChild`, and disposal code that changes the list cannot upset the loop.
    for (const auto& child : std::vector(m_children))
    {
        child->m_parent = nullptr;
        child->Dispose();
    }
    m_children.clear();
}

} // namespace UiKit
