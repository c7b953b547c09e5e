/*
 * Forwards to the C openers of two native modules.
 */
#include "script/Modules.h"

#include <lua.hpp>

extern "C" int luaopen_lpeg(lua_State* L);

namespace Script
{

int OpenFfi(lua_State* L)
{
    return luaopen_ffi(L);
}

int OpenLpeg(lua_State* L)
{
    return luaopen_lpeg(L);
}

} // namespace Script
