#pragma once

// The two halves of the "pb" module: messages from tables and tables from messages.

#include <google/protobuf/message.h>
#include <lua.hpp>

namespace Script::Detail
{

/// Deeper tables are refused, so that a table inside itself is an error; parsing has the same bound.
constexpr int pbDepth = 100;

/// Fills `message` from the table at `index`. Throws an error whose text begins with the path of the field at fault.
void FillMessage(lua_State* L, int index, google::protobuf::Message& message);

/// Pushes the table of a message.
void PushMessage(lua_State* L, const google::protobuf::Message& message);

} // namespace Script::Detail
