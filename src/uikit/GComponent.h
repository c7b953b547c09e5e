#pragma once

#include "uikit/GLoader.h"
#include "uikit/GObject.h"
#include "uikit/Transition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace UiKit
{

/// An element with children and page controllers, as a package's component builds it.
class GComponent : public GObject
{
public:
    ~GComponent() override;

    void AddChild(const std::shared_ptr<GObject>& child);
    void RemoveChild(GObject& child);
    const std::vector<std::shared_ptr<GObject>>& children() const { return m_children; }
    /// The first child of that name, searched among the direct children.
    std::shared_ptr<GObject> GetChild(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> GetChild(std::string_view name) const
    {
        return std::dynamic_pointer_cast<T>(GetChild(name));
    }
    void AddController(std::shared_ptr<Controller> controller) { m_controllers.push_back(std::move(controller)); }
    std::shared_ptr<Controller> GetController(std::string_view name) const;
    void AddTransition(std::shared_ptr<Transition> transition) { m_transitions.push_back(std::move(transition)); }
    std::shared_ptr<Transition> GetTransition(std::string_view name) const;

    /// A new size, passed on to the children that follow it.
    void Resize(float width, float height);

    /// The first shown button of that name in this tree, depth first.
    std::shared_ptr<GButton> FindShownButton(std::string_view name) const;

private:
    friend class GObject;
    void DisposeChildren();

    std::vector<std::shared_ptr<GObject>> m_children;
    std::vector<std::shared_ptr<Controller>> m_controllers;
    std::vector<std::shared_ptr<Transition>> m_transitions;
};

} // namespace UiKit
