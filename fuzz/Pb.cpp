// Protocol buffers from the game server, taken apart by the scripts through "pb" in a real Lua state. The first
// byte chooses: a descriptor set for `pb.load` (in a state of its own), or a message of the sample's types. A
// message that decodes must encode again, and the second decoding must give the same bytes.

#include "FuzzSupport.h"
#include "script/Modules.h"
#include "script/State.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

const char* const checks = R"(
pb = require('pb')
assert(pb.loadfile(descriptors))
function check(bytes)
    for _, name in ipairs({'zentha.fuzz.Sample', 'zentha.fuzz.Tree'}) do
        local ok, value = pcall(pb.decode, name, bytes)
        if ok and value ~= nil then
            local again = pb.encode(name, value)
            local third = pb.encode(name, pb.decode(name, again))
            if third ~= again then error('encoding a decoded ' .. name .. ' is not stable') end
        end
    end
end
function load(bytes)
    pcall(pb.load, bytes)
end
)";

std::unique_ptr<Script::State> NewState()
{
    auto lua = std::make_unique<Script::State>();
    lua->AddBuiltin("pb", Script::OpenPb);
    lua_State* L = lua->Lua();
    lua_pushstring(L, ZENTHA_FUZZ_PB_DESCRIPTORS);
    lua_setglobal(L, "descriptors");
    lua->Run(checks, "checks");
    return lua;
}

void Call(Script::State& lua, const char* function, std::string_view bytes)
{
    lua_State* L = lua.Lua();
    lua_getglobal(L, function);
    lua_pushlstring(L, bytes.data(), bytes.size());
    if (lua_pcall(L, 1, 0, 0) != 0)
    {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto messages = NewState();
    if (size == 0)
        return 0;
    const auto bytes = Fuzz::Bytes(data + 1, size - 1);
    if (data[0] == 'D')
        Call(*NewState(), "load", bytes);
    else
        Call(*messages, "check", bytes);
    return 0;
}
