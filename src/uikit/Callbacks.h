#pragma once

#include "base/Object.h"
#include "base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace UiKit
{

class EventContext;
class GObject;
class GComponent;
class GTreeNode;
class GTweener;

/// A callback that the kit keeps: a shared object around a function, so that whoever installed it (a script above
/// all) can hand the same callback to several places and take it back. Its key tells callbacks apart for removal;
/// it is the callback's own address unless its maker gives another (the function that it stands for, say).
template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> : public Base::Object
{
public:
    using Function = std::function<R(A...)>;

    explicit Delegate(Function function, const void* key = nullptr) : m_function(std::move(function)), m_key(key) {}

    /// Calls the function; an empty one answers the result's default.
    R Invoke(A... arguments) const
    {
        if (!m_function)
            return R();
        return m_function(std::forward<A>(arguments)...);
    }

    const void* Key() const { return m_key ? m_key : this; }

private:
    Function m_function;
    const void* m_key;
};

// The kinds of callback that the kit's elements invoke. Each is its own class, so that a script can tell them apart.

/// Event listeners, with the event's context or without it.
class EventCallback0 : public Delegate<void()>
{
    using Delegate::Delegate;
};
class EventCallback1 : public Delegate<void(EventContext&)>
{
    using Delegate::Delegate;
};
/// A list's item renderer: (index, item) after the list made or reused the item at that index.
class ListItemRenderer : public Delegate<void(int, const std::shared_ptr<GObject>&)>
{
    using Delegate::Delegate;
};
/// A list's item provider: the resource url of the item to create at an index; empty for the list's default item.
class ListItemProvider : public Delegate<std::string(int)>
{
    using Delegate::Delegate;
};
/// Called once when a transition's play ends.
class PlayCompleteCallback : public Delegate<void()>
{
    using Delegate::Delegate;
};
/// Called when a playing transition passes its label.
class TransitionHook : public Delegate<void()>
{
    using Delegate::Delegate;
};
/// A tree's cell maker: the component that shows a node; none leaves the tree's default item.
class TreeNodeCreateCellDelegate : public Delegate<std::shared_ptr<GComponent>(const std::shared_ptr<GTreeNode>&)>
{
    using Delegate::Delegate;
};
/// Called after a node's cell was made or its node changed.
class TreeNodeRenderDelegate : public Delegate<void(const std::shared_ptr<GTreeNode>&)>
{
    using Delegate::Delegate;
};
/// Called before a folder opens (true) or closes (false).
class TreeNodeWillExpandDelegate : public Delegate<void(const std::shared_ptr<GTreeNode>&, bool)>
{
    using Delegate::Delegate;
};
/// A tween's start, update and completion, without or with the tweener.
class GTweenCallback : public Delegate<void()>
{
    using Delegate::Delegate;
};
class GTweenCallback1 : public Delegate<void(const std::shared_ptr<GTweener>&)>
{
    using Delegate::Delegate;
};

} // namespace UiKit
