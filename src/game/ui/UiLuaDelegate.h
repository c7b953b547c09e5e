#pragma once

#include "script/Reference.h"
#include "uikit/Callbacks.h"

#include <memory>
#include <optional>
#include <string>

namespace Game
{

/// A Lua function presented to the UI kit as one of its callback kinds. Lua makes an adapter through
/// `LuaUiDelegateHelper`, hands its `callback` to the kit and disposes it when done; the callback then does nothing
/// and answers nothing, for as long as the kit still keeps it.
///
/// An error inside the Lua function is not caught here: it goes back to whatever in the kit invoked the callback.
class UiLuaDelegate : public Base::Object
{
public:
    explicit UiLuaDelegate(Script::Function function);

    /// The Lua function, none after disposal.
    std::optional<Script::Function> func() const;
    /// Lets go of the Lua function; a second disposal does nothing.
    virtual void Dispose();

protected:
    // Shared with the callback, so that the kit's callback never holds the adapter itself, yet keeps calling the
    // function for as long as the kit keeps it, even after the script has let go of the adapter.
    struct Held
    {
        Script::Function function;
    };
    std::shared_ptr<Held> m_held;
};

/// The adapter of one callback kind: `Call` takes the kit's arguments and calls the Lua function with them, in order.
template <class Callback, class Result, class... Arguments>
class UiLuaDelegateOf : public UiLuaDelegate
{
public:
    explicit UiLuaDelegateOf(Script::Function function)
        : UiLuaDelegate(std::move(function)),
          m_callback(std::make_shared<Callback>(
              [held = m_held](Arguments... arguments) -> Result { return Invoke(held, arguments...); }))
    {}

    const std::shared_ptr<Callback>& callback() const { return m_callback; }
    Result Call(Arguments... arguments) const { return Invoke(m_held, arguments...); }

private:
    static Result Invoke(const std::shared_ptr<Held>& held, Arguments... arguments)
    {
        if (!held || !held->function)
            return Result();
        // The function may dispose this adapter: the call works on its own copy.
        const Script::Function function = held->function;
        if constexpr (std::is_void_v<Result>)
            function.Call(arguments...);
        else
            return function.template Call<std::optional<Result>>(arguments...)
                .value_or(std::nullopt)
                .value_or(Result());
    }

    std::shared_ptr<Callback> m_callback;
};

class UiLuaDelegateEventCallback1 final : public UiLuaDelegateOf<UiKit::EventCallback1, void, UiKit::EventContext&>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateListItemRenderer final
    : public UiLuaDelegateOf<UiKit::ListItemRenderer, void, int, const std::shared_ptr<UiKit::GObject>&>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
/// The first result, as text; nothing answers "" and the list takes its default item.
class UiLuaDelegateListItemProvider final : public UiLuaDelegateOf<UiKit::ListItemProvider, std::string, int>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateTransitionPlayCompleteCallBack final : public UiLuaDelegateOf<UiKit::PlayCompleteCallback, void>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateTransitionHook final : public UiLuaDelegateOf<UiKit::TransitionHook, void>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
/// The first result, as a component; nothing answers none.
class UiLuaDelegateTreeNodeCreateCellDelegate final
    : public UiLuaDelegateOf<UiKit::TreeNodeCreateCellDelegate, std::shared_ptr<UiKit::GComponent>,
                             const std::shared_ptr<UiKit::GTreeNode>&>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateTreeNodeRenderDelegate final
    : public UiLuaDelegateOf<UiKit::TreeNodeRenderDelegate, void, const std::shared_ptr<UiKit::GTreeNode>&>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateTreeNodeWillExpandDelegate final
    : public UiLuaDelegateOf<UiKit::TreeNodeWillExpandDelegate, void, const std::shared_ptr<UiKit::GTreeNode>&, bool>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateGTweenCallback final : public UiLuaDelegateOf<UiKit::GTweenCallback, void>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};
class UiLuaDelegateGTweenCallback1 final
    : public UiLuaDelegateOf<UiKit::GTweenCallback1, void, const std::shared_ptr<UiKit::GTweener>&>
{
    using UiLuaDelegateOf::UiLuaDelegateOf;
};

/// Makes and releases the adapters for Lua.
class LuaUiDelegateHelper
{
public:
    template <class Adapter>
    static std::shared_ptr<Adapter> Create(Script::Function func)
    {
        return std::make_shared<Adapter>(std::move(func));
    }

    /// Disposes the adapter in the thread manager's next pass, never inside this call, so that a Lua function may
    /// release the adapter that is calling it. Raises `InvalidStateError` without a facade and its thread manager.
    static void DisposeDelegate(const std::shared_ptr<UiLuaDelegate>& func);
};

} // namespace Game
