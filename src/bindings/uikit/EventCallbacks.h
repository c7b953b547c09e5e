#pragma once

// The kit's two event callbacks are the callback types for which a script may pass any Lua function directly; every
// other callback kind goes through an adapter of `LuaUiDelegateHelper`. A function stands for itself: the same
// function removes what it added.

#include "script/Reference.h"
#include "uikit/EventListener.h"

namespace Script
{

namespace Detail
{
template <class Callback>
std::shared_ptr<Callback> CheckEventCallback(lua_State* L, int index)
{
    if (lua_isnoneornil(L, index))
        return nullptr;
    if (lua_isfunction(L, index))
    {
        Function function(L, index);
        const void* key = function.Identity();
        if constexpr (std::is_same_v<Callback, UiKit::EventCallback1>)
            return std::make_shared<Callback>(
                [function = std::move(function)](UiKit::EventContext& context) { function.Call(context); }, key);
        else
            return std::make_shared<Callback>([function = std::move(function)] { function.Call(); }, key);
    }
    // A callback of the other kind serves too, under its own key.
    if constexpr (std::is_same_v<Callback, UiKit::EventCallback1>)
        if (const Handle* handle = ToHandle(L, index))
            if (const auto other = std::dynamic_pointer_cast<UiKit::EventCallback0>(handle->object))
                return std::make_shared<Callback>([other](UiKit::EventContext&) { other->Invoke(); }, other->Key());
    auto& callback = CheckObject<Callback>(L, index);
    return {ToHandle(L, index)->object, &callback};
}
} // namespace Detail

template <>
struct Stack<std::shared_ptr<UiKit::EventCallback1>>
{
    static void Push(lua_State* L, const std::shared_ptr<UiKit::EventCallback1>& callback)
    {
        Detail::PushObject(L, callback);
    }
    static std::shared_ptr<UiKit::EventCallback1> Check(lua_State* L, int index)
    {
        return Detail::CheckEventCallback<UiKit::EventCallback1>(L, index);
    }
    static std::string FormName(lua_State*) { return "function"; }
};

template <>
struct Stack<std::shared_ptr<UiKit::EventCallback0>>
{
    static void Push(lua_State* L, const std::shared_ptr<UiKit::EventCallback0>& callback)
    {
        Detail::PushObject(L, callback);
    }
    static std::shared_ptr<UiKit::EventCallback0> Check(lua_State* L, int index)
    {
        return Detail::CheckEventCallback<UiKit::EventCallback0>(L, index);
    }
    static std::string FormName(lua_State*) { return "function"; }
};

} // namespace Script
