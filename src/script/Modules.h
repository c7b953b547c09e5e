#pragma once

struct lua_State;

// The native modules, as openers for `State::AddBuiltin`.

namespace Script
{

/// LuaJIT's own foreign function interface.
int OpenFfi(lua_State* L);

/// Parsing expression grammars, as packaged.
int OpenLpeg(lua_State* L);

/// JSON text: `encode(value, {pretty, sort_keys})`, `decode(text)`, `null`, `object()`, `array()`, `load(path)`,
/// `dump(value, path, options)`.
int OpenRapidJson(lua_State* L);

/// Protocol buffers by reflection over loaded descriptor sets: `load`, `loadfile`, `encode`, `decode`, `enum`,
/// `tohex`.
int OpenPb(lua_State* L);

} // namespace Script
