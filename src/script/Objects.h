#pragma once

#include "base/Object.h"
#include "script/Core.h"

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Script::Detail
{

/// A unique address for each C++ type, so that classes are told apart without comparing names.
template <class T>
inline const char typeKey = 0;

template <class T>
const void* KeyOf()
{
    return &typeKey<std::remove_cv_t<T>>;
}

/// A class as one interpreter knows it. The Lua side is a metatable for its objects and three tables of members;
/// members inherited from a base are copied down on first use.
struct ClassInfo
{
    std::string name;      // "TimerManager"
    std::string qualified; // "CorvaneEngine.TimerManager"
    const void* key = nullptr;
    std::vector<const ClassInfo*> bases;
    std::vector<const void*> lineage; // its own key and those of all its bases
    bool (*isInstance)(Base::Object&) = nullptr;
    int metatableRef = LUA_NOREF;
    int methodsRef = LUA_NOREF;
    int gettersRef = LUA_NOREF;
    int settersRef = LUA_NOREF;
    int tableRef = LUA_NOREF;         // the class table that scripts see; none for the root
    int staticGettersRef = LUA_NOREF; // class-wide properties, read through the class table
    int staticSettersRef = LUA_NOREF;
    /// For the reference page, what each declared member takes and answers, one writer a form: ":Name" for an
    /// instance operation, ".Name" for a class-wide function, "Name" for a property's value, ".Name=" for a class-wide
    /// property's, "()" for the constructor.
    using FormWriter = std::string (*)(lua_State*);
    std::map<std::string, std::vector<FormWriter>> forms;

    bool Is(const void* other) const
    {
        for (const void* key : lineage)
            if (key == other)
                return true;
        return false;
    }
};

/// What an object's userdata holds. Sharing the object keeps its memory while a script can reach it.
struct Handle
{
    /// The address of a static of ours, read only after the userdata's size matched; no script can write it into a
    /// userdata of its own, and no userdata of the libraries that we open has the same size and content.
    const void* tag;
    std::shared_ptr<Base::Object> object;
    const ClassInfo* cls;
};

extern const char handleTag;

const ClassInfo* CreateRootClass(Core& core);

/// Registers a class in the interpreter; with a namespace, its class table becomes `namespace.name`.
ClassInfo& NewClass(lua_State* L, const std::string& space, const std::string& name, const void* key,
                    bool (*isInstance)(Base::Object&), std::vector<const ClassInfo*> bases);

/// The class registered under `key`, or null.
const ClassInfo* FindClass(lua_State* L, const void* key);

/// Raises a Lua error with `message`, unwinding the C++ frames in between.
[[noreturn]] void Raise(lua_State* L, std::string_view message);

/// Pushes the one userdata of `object` in this interpreter, or nil.
void PushObject(lua_State* L, std::shared_ptr<Base::Object> object);

/// The handle at `index`, or null when the value is not one of our objects (or one that has been collected).
inline Handle* ToHandle(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Handle))
        return nullptr;
    auto* handle = static_cast<Handle*>(lua_touserdata(L, index));
    return handle->tag == &handleTag && handle->object ? handle : nullptr;
}

/// The name of a value's type for messages: a class's name for our objects.
std::string TypeName(lua_State* L, int index);

template <class T>
T* Cast(const Handle& handle)
{
    Base::Object* object = handle.object.get();
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Base::Object>)
        return object;
    else if constexpr (requires(Base::Object * o) { static_cast<T*>(o); })
    {
        if (handle.cls->Is(KeyOf<T>()))
            return static_cast<T*>(object);
    }
    // A class registered without naming this base, or an interface.
    return dynamic_cast<T*>(object);
}

} // namespace Script::Detail
