#pragma once

#include "base/Errors.h"

namespace Script
{

/// A Lua error that reached C++: compiling or running a chunk, or calling a function, failed. `what()` is the Lua
/// message followed by the traceback of the place where it was raised.
struct LuaError : Base::Error
{
    using Base::Error::Error;
};

} // namespace Script
