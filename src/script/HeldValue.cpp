/*
 * Keeps a Lua value alive through a registry reference and pushes it back on request. The weak
 * pointer guards each use of the raw core pointer, and the destructor chooses by thread between
 * releasing directly and queueing.
 */
#include "script/HeldValue.h"

#include <fmt/format.h>

namespace Script::Detail
{

HeldValue::HeldValue(lua_State* L, int index, Base::Value form)
    : Base::ScriptValue(std::move(form)),
      m_held(&Core::Of(L)),
      m_releases(m_held->PendingReleases()),
      m_thread(m_held->Thread()),
      m_identity(lua_topointer(L, index)),
      m_type(luaL_typename(L, index))
{
    m_core = m_held->weak_from_this();
    // Freeing handed-over references first lets `luaL_ref` reuse their slots.
    m_held->ReleasePending();
    lua_pushvalue(L, index);
    m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

HeldValue::~HeldValue()
{
    // A closed interpreter has freed everything; a disposed one still finishing a call takes the release.
    if (m_core.expired())
        return;
    if (std::this_thread::get_id() == m_thread)
    {
        luaL_unref(m_held->Main(), LUA_REGISTRYINDEX, m_ref);
        return;
    }
    // The list is shared, so it outlives the interpreter if that closes meanwhile.
    const std::lock_guard guard(m_releases->lock);
    m_releases->refs.push_back(m_ref);
    m_releases->any.store(true, std::memory_order_release);
}

std::string HeldValue::Describe() const
{
    return fmt::format("Lua {}", m_type);
}

bool HeldValue::Push(lua_State* L) const
{
    if (m_core.expired() || !m_held->IsOpen() || &Core::Of(L) != m_held)
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    return true;
}

} // namespace Script::Detail
