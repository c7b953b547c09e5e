// JSON from the game server and the back end, read by the scripts through "rapidjson" in a real Lua state. Text
// that decodes must encode, and encoding must be stable from the first round on.

#include "FuzzSupport.h"
#include "script/Modules.h"
#include "script/State.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

const char* const checks = R"(
json = require('rapidjson')
function check(text)
    local value = json.decode(text)
    if value == nil then return end
    local ok, once = pcall(json.encode, value, {sort_keys = true})
    if not ok then
        -- Only what JSON cannot hold may be refused, and decoded text holds none of it.
        error('a decoded value does not encode: ' .. tostring(once))
    end
    local twice = json.encode(json.decode(once), {sort_keys = true})
    if twice ~= once then error('encoding is not stable: ' .. once .. ' then ' .. twice) end
    json.encode(value, {pretty = true})
end
)";

Script::State& Lua()
{
    static const auto lua = [] {
        auto state = std::make_unique<Script::State>();
        state->AddBuiltin("rapidjson", Script::OpenRapidJson);
        state->Run(checks, "checks");
        return state;
    }();
    return *lua;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lua_State* L = Lua().Lua();
    const auto text = Fuzz::Bytes(data, size);
    lua_getglobal(L, "check");
    lua_pushlstring(L, text.data(), text.size());
    if (lua_pcall(L, 1, 0, 0) != 0)
    {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        std::abort();
    }
    return 0;
}
