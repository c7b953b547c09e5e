#pragma once

#include "base/Value.h"
#include "script/Core.h"

#include <memory>
#include <string>
#include <thread>

namespace Script::Detail
{

/// A Lua value that the host carries in a `Base::Value` and gives back to its interpreter as itself: a table keeps
/// its identity, its integer keys and its members as they are. The plain form beside it, taken when it arrived, is
/// what host code reads.
///
/// The last copy may go on any thread: on the interpreter's own thread the value is let go of at once, on another
/// the interpreter's thread does so the next time it takes a value. Once the interpreter has closed, nothing is done.
class HeldValue final : public Base::ScriptValue
{
public:
    HeldValue(lua_State* L, int index, Base::Value form);
    ~HeldValue() override;
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;

    const void* Identity() const noexcept override { return m_identity; }
    std::string Describe() const override;

    /// Pushes the value itself when it belongs to the interpreter that runs `L` and that is still open; false, with
    /// nothing pushed, otherwise.
    bool Push(lua_State* L) const;

private:
    std::weak_ptr<Core> m_core; // tells whether `m_held` is still there
    Core* m_held;
    std::shared_ptr<Core::Releases> m_releases;
    std::thread::id m_thread;
    int m_ref;
    const void* m_identity;
    const char* m_type;
};

} // namespace Script::Detail
