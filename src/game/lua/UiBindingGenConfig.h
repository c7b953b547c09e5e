#pragma once

#include <string>
#include <vector>

namespace Game
{

/// The binding surface that the game declares: the classes whose public members Lua calls directly, and the callback
/// types for which Lua may pass a function directly. Each entry is the name under which scripts find the type
/// ("UiKit.GList"); a type that this runtime does not provide is still listed, and using it raises a Lua error that
/// says so. The running program does not read the lists; the binding layer's tests and its reference page do.
class UiBindingGenConfig
{
public:
    /// 155 entries naming 152 types, in the declared order: the UI kit's, the engine layer's, the shell's, the
    /// engine's and the skeletal-animation runtime's.
    static const std::vector<std::string>& LuaCallHost();
    /// The kit's event callbacks without and with an event context.
    static const std::vector<std::string>& HostCallLua();
};

} // namespace Game
