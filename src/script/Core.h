#pragma once

#include <lua.hpp>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Script::Detail
{

struct ClassInfo;

/// The interpreter behind a `State`, with what the binding layer keeps per interpreter. It lives as long as the
/// `State` or any call into it that is still on the stack, whichever is longer: a state disposed from inside one of
/// its own calls closes when the outermost call returns. References hold it weakly and check `IsOpen`.
///
/// Calls count themselves with a `CallScope` instead of sharing the core, which keeps atomic counting off the path
/// of every call; the main thread is the only one here.
class Core : public std::enable_shared_from_this<Core>
{
public:
    Core();
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    /// The core of the interpreter that runs `L`, which may be one of its coroutines.
    static Core& Of(lua_State* L);

    lua_State* Main() const { return m_main; }

    /// False from the moment the owning `State` disposed the interpreter; it may still be finishing a call.
    bool IsOpen() const { return m_open; }

    /// The owner lets go: the interpreter closes now, or when the outermost call returns.
    static void Dispose(std::shared_ptr<Core> owner);

    /// Marks a call into the interpreter for as long as it lives.
    class CallScope
    {
    public:
        explicit CallScope(Core& core) : m_core(core) { ++core.m_calls; }
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        Core& m_core;
    };

    /// The thread that runs the interpreter; the only one that may touch it.
    std::thread::id Thread() const { return m_thread; }

    /// Registry references that other threads let go of, for the interpreter's own thread to release. Shared, so
    /// that a holder on another thread can hand one over while the interpreter closes.
    struct Releases
    {
        std::mutex lock;
        std::vector<int> refs;
        std::atomic<bool> any = false;
    };
    const std::shared_ptr<Releases>& PendingReleases() const { return m_releases; }
    /// Releases what other threads handed over; the interpreter's thread only.
    void ReleasePending();

    int tracebackRef = LUA_NOREF;
    int indexRef = LUA_NOREF;        // function(t, k) return t[k] end, for reads that may meet metamethods
    int int64TypeRef = LUA_NOREF;    // ffi.typeof("int64_t")
    int uint64TypeRef = LUA_NOREF;   // ffi.typeof("uint64_t")
    int cdataKindRef = LUA_NOREF;    // function(v) answering 1 for int64_t, 2 for uint64_t, else 0
    int objectCacheRef = LUA_NOREF;  // light address -> userdata, weak values
    int indexFactoryRef = LUA_NOREF; // builds the __index function of a class from its methods

    /// The classes registered in this interpreter, by the address of their type key.
    std::unordered_map<const void*, std::unique_ptr<ClassInfo>> classes;
    std::vector<const ClassInfo*> classOrder;
    /// The most derived registered class of each dynamic type met so far.
    std::unordered_map<std::type_index, const ClassInfo*> classOfType;
    const ClassInfo* rootClass = nullptr;

private:
    lua_State* m_main;
    std::thread::id m_thread = std::this_thread::get_id();
    std::shared_ptr<Releases> m_releases = std::make_shared<Releases>();
    bool m_open = true;
    int m_calls = 0;
    std::shared_ptr<Core> m_closingAfterCalls; // the owner's share, left here by a disposal during a call
};

/// Pushes the traceback handler that `ProtectedCall` takes; answers its index.
inline int PushHandler(const Core& core, lua_State* L)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
    return lua_gettop(L);
}

/// Cuts the stack back to below the handler and throws the error on top as `LuaError`.
[[noreturn]] void ThrowLuaError(lua_State* L, int handler);

/// Calls the function above the handler at `handler`, with the `arguments` values above the function, leaving the
/// handler and `results` values (LUA_MULTRET for all). On a Lua error, the stack is cut back to below the handler
/// and the error thrown as `LuaError`. The one way in which we enter Lua; inline, as it is on the path of every
/// call that the host makes.
inline void ProtectedCall(lua_State* L, int handler, int arguments, int results)
{
    if (lua_pcall(L, arguments, results, handler) != 0)
        ThrowLuaError(L, handler);
}

/// In debug builds, asserts that a scope leaves the stack as it found it, give or take `change` values.
class StackBalance
{
public:
    explicit StackBalance(lua_State* L, int change = 0)
#ifndef NDEBUG
        : m_L(L), m_expected(lua_gettop(L) + change), m_exceptions(std::uncaught_exceptions())
#endif
    {
        (void)L;
        (void)change;
    }
#ifndef NDEBUG
    ~StackBalance();
#endif
    StackBalance(const StackBalance&) = delete;
    StackBalance& operator=(const StackBalance&) = delete;

private:
#ifndef NDEBUG
    lua_State* m_L;
    int m_expected;
    int m_exceptions;
#endif
};

} // namespace Script::Detail
