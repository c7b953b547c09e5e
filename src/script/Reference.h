#pragma once

#include "base/ScopeExit.h"
#include "script/Core.h"
#include "script/Stack.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

namespace Script
{

namespace Detail
{

/// How many results a call of result type `R` takes, and how they are read.
template <class R>
struct Results
{
    static_assert(!isView<Bare<R>>, "results are popped when the call returns: take a std::string");
    static constexpr int count = 1;
    static R Read(lua_State* L, int first)
    {
        try
        {
            return Stack<Bare<R>>::Check(L, first);
        }
        catch (const ArgumentMismatch& mismatch)
        {
            throw Base::CastError(fmt::format("a Lua result: {}", mismatch.what()));
        }
    }
};

template <>
struct Results<void>
{
    static constexpr int count = 0;
    static void Read(lua_State*, int) {}
};

/// Every result, as a list.
template <>
struct Results<Base::ValueList>
{
    static constexpr int count = LUA_MULTRET;
    static Base::ValueList Read(lua_State* L, int first)
    {
        Base::ValueList results;
        for (int at = first; at <= lua_gettop(L); ++at)
            results.push_back(Results<Base::Value>::Read(L, at));
        return results;
    }
};

template <class... T>
struct Results<std::tuple<T...>>
{
    static constexpr int count = sizeof...(T);
    static std::tuple<T...> Read(lua_State* L, int first) { return Read(L, first, std::index_sequence_for<T...>()); }

    template <std::size_t... I>
    static std::tuple<T...> Read(lua_State* L, int first, std::index_sequence<I...>)
    {
        return {Results<T>::Read(L, first + static_cast<int>(I))...};
    }
};

} // namespace Detail

/// A Lua value held from C++ through the registry. It knows its interpreter and reads as empty once that is gone;
/// it lets go of the value when released or destroyed. A copy holds the value on its own.
class Reference
{
public:
    Reference() = default;
    Reference(const Reference& other);
    Reference& operator=(const Reference& other);
    Reference(Reference&& other) noexcept;
    Reference& operator=(Reference&& other) noexcept;
    ~Reference() { Release(); }

    void Release();

    /// False when nothing is held or the interpreter is gone.
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }

    /// Pushes the value, or nil when it belongs to another interpreter or to none.
    void Push(lua_State* L) const;

    /// The same for every reference to the same table or function, so that the function that added a handler to an
    /// event can also remove it.
    const void* Identity() const { return m_identity; }

protected:
    /// Takes a reference to the value at `index`.
    Reference(lua_State* L, int index);

    /// The interpreter, when it is still open.
    Detail::Core* Open() const;

    std::weak_ptr<Detail::Core> m_core; // tells whether `m_held` is still there
    Detail::Core* m_held = nullptr;
    int m_ref = LUA_NOREF;
    const void* m_identity = nullptr;
};

/// A Lua function held from C++. A call after its interpreter has gone does nothing and answers nothing.
class Function : public Reference
{
public:
    Function() = default;
    Function(lua_State* L, int index) : Reference(L, index) {}

    /// Calls the function; a Lua error is thrown as `LuaError`. With a result type, the answer is that result, none
    /// when the interpreter has gone. A tuple takes several results, a `Base::ValueList` all of them.
    template <class R = void, class... A>
    auto Call(const A&... arguments) const -> std::conditional_t<std::is_void_v<R>, void, std::optional<R>>
    {
        Detail::Core* core = Open();
        if (!core)
        {
            if constexpr (!std::is_void_v<R>)
                return std::nullopt;
            else
                return;
        }
        const Detail::Core::CallScope scope(*core);
        lua_State* L = core->Main();
        const int handler = Detail::PushHandler(*core, L);
        // Restores the stack however the call ends, even if an argument or a result does not convert.
        const Base::ScopeExit restore([L, handler] { lua_settop(L, handler - 1); });
        // Lua promises room for 20 values; beyond that the stack must grow first.
        if constexpr (sizeof...(A) > 16)
            if (!lua_checkstack(L, sizeof...(A) + 1))
                throw Base::InvalidStateError("no room on the Lua stack for the arguments");
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
        (Stack<Detail::Bare<A>>::Push(L, arguments), ...);
        Detail::ProtectedCall(L, handler, sizeof...(A), Detail::Results<R>::count);
        if constexpr (!std::is_void_v<R>)
            return Detail::Results<R>::Read(L, handler + 1);
    }

    /// Calls the function with the values of a list as its arguments, and answers all its results; none when the
    /// interpreter has gone.
    std::optional<Base::ValueList> Call(const Base::ValueList& arguments) const;
};

/// A Lua table held from C++. Reads after its interpreter has gone answer none.
class Table : public Reference
{
public:
    Table() = default;
    Table(lua_State* L, int index) : Reference(L, index) {}

    /// The field `name` as a table or a function; nil reads as none, any other value is a `Base::CastError`.
    std::optional<Table> GetTable(std::string_view name) const;
    std::optional<Function> GetFunction(std::string_view name) const;

private:
    // Reads t[name] in a protected call, because the table may have metamethods.
    template <class Held>
    std::optional<Held> ReadField(std::string_view name, int type, const char* expected) const;
};

namespace Detail
{
template <>
inline constexpr bool canHoldNone<Function> = true;
template <>
inline constexpr bool canHoldNone<Table> = true;
template <class R, class... A>
inline constexpr bool canHoldNone<std::function<R(A...)>> = true;

Function CheckFunction(lua_State* L, int index);
Table CheckTable(lua_State* L, int index);
} // namespace Detail

template <>
struct Stack<Function>
{
    static void Push(lua_State* L, const Function& function) { function.Push(L); }
    static Function Check(lua_State* L, int index) { return Detail::CheckFunction(L, index); }
    static std::string FormName(lua_State*) { return "function"; }
};

template <>
struct Stack<Table>
{
    static void Push(lua_State* L, const Table& table) { table.Push(L); }
    static Table Check(lua_State* L, int index) { return Detail::CheckTable(L, index); }
    static std::string FormName(lua_State*) { return "table"; }
};

/// Any Lua function serves as any callback. Once its interpreter has gone, the callback does nothing and answers
/// the result type's default.
template <class R, class... A>
struct Stack<std::function<R(A...)>>
{
    static std::string FormName(lua_State*) { return "function"; }
    static std::function<R(A...)> Check(lua_State* L, int index)
    {
        Function function = Detail::CheckFunction(L, index);
        if (!function)
            return {};
        return [function = std::move(function)](A... arguments) -> R {
            if constexpr (std::is_void_v<R>)
                function.Call(arguments...);
            else
                return function.Call<R>(arguments...).value_or(R{});
        };
    }
};

} // namespace Script
