/*
 * Lets Lua scripts use C++ classes and objects by way of metatables and member tables kept in the
 * registry. NewClass makes those tables for a class and records it in the interpreter's Core; its
 * bases must be registered before it, because their lineage is copied. PushObject then wraps an
 * object in a userdata whose metatable comes from ClassOf, and caches it by address. Reads and
 * writes on that userdata reach IndexMember and NewIndexMember, which search the class and its
 * bases; the class table has its own pair for class-wide members. Failures leave through Raise as
 * Lua errors.
 */
#include "script/Objects.h"

#include "base/Errors.h"

#include <fmt/format.h>

#include <cstdlib>
#include <new>

namespace Script::Detail
{

const char handleTag = 0;

namespace
{

void PushRef(lua_State* L, int ref)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

int NewRef(lua_State* L)
{
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Looks `key` up in the member table `table` of the class and its bases, nearest first. Pushes what it finds.
bool FindMember(lua_State* L, const ClassInfo& cls, int ClassInfo::*table, int key)
{
    // `key` must be an absolute stack index, since the table pushed here shifts relative ones. On
    // success one value is left on the stack, on failure nothing.
    PushRef(L, cls.*table);
    lua_pushvalue(L, key);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_isnil(L, -1))
        return true;
    lua_pop(L, 1);
    // The search goes depth first: the whole ancestry of the first base is tried before the second
    // base.
    for (const ClassInfo* base : cls.bases)
        if (FindMember(L, *base, table, key))
            return true;
    return false;
}

// Copies what `FindMember` found into the class's own table, so that the next lookup stops there.
void Remember(lua_State* L, const ClassInfo& cls, int ClassInfo::*table, int key)
{
    PushRef(L, cls.*table);
    lua_pushvalue(L, key);
    // With the member table and the key pushed, the found value lies at -3. It stays on top of the
    // stack after the final pop, ready for the caller to return or call.
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

std::string MemberName(const ClassInfo& cls, lua_State* L, int key)
{
    // lua_isstring also accepts numbers, so key 5 reads as "Class.5" and a table key as
    // "Class.table". lua_tostring converts a number in its stack slot, so the callers finish their
    // look-ups before they ask for the name.
    return fmt::format("{}.{}", cls.qualified, lua_isstring(L, key) ? lua_tostring(L, key) : luaL_typename(L, key));
}

Handle& Receiver(lua_State* L)
{
    Handle* handle = ToHandle(L, 1);
    if (!handle)
        Raise(L, fmt::format("attempt to index a {} value", TypeName(L, 1)));
    return *handle;
}

// __index past the methods: a method of a base class, or a property.
int IndexMember(lua_State* L)
{
    const Handle& handle = Receiver(L);
    const ClassInfo& cls = *handle.cls;
    // Methods are tried before properties, so a method hides a getter of the same name. They are
    // returned without the test for a destroyed object, which guards just the property reads
    // below.
    if (FindMember(L, cls, &ClassInfo::methodsRef, 2))
    {
        Remember(L, cls, &ClassInfo::methodsRef, 2);
        return 1;
    }
    if (!FindMember(L, cls, &ClassInfo::gettersRef, 2))
        Raise(L, MemberName(cls, L, 2) + ": no such member");
    Remember(L, cls, &ClassInfo::gettersRef, 2);
    if (!handle.object->IsAlive())
        Raise(L, MemberName(cls, L, 2) + ": the object has been destroyed");
    // The getter is on top of the stack; it is called with the object as its one argument.
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

int NewIndexMember(lua_State* L)
{
    const Handle& handle = Receiver(L);
    const ClassInfo& cls = *handle.cls;
    if (!FindMember(L, cls, &ClassInfo::settersRef, 2))
    {
        // The getters are searched just to choose between the two messages. What this leaves on
        // the stack does not matter, as Raise follows.
        const bool readable = FindMember(L, cls, &ClassInfo::gettersRef, 2);
        Raise(L, MemberName(cls, L, 2) + (readable ? ": the property is read-only" : ": no such member"));
    }
    Remember(L, cls, &ClassInfo::settersRef, 2);
    if (!handle.object->IsAlive())
        Raise(L, MemberName(cls, L, 2) + ": the object has been destroyed");
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
}

// Empties the handle rather than destroying it: another finaliser of the same cycle may still reach the userdata,
// and an empty handle reads as no object at all.
int CollectObject(lua_State* L)
{
    static_cast<Handle*>(lua_touserdata(L, 1))->object.reset();
    return 0;
}

int ObjectToString(lua_State* L)
{
    const Handle& handle = Receiver(L);
    // ToString is not called on a destroyed object; the class name comes from the handle's
    // ClassInfo and can still be read.
    if (!handle.object->IsAlive())
        lua_pushfstring(L, "%s (destroyed)", handle.cls->qualified.c_str());
    else
    {
        std::string text;
        try
        {
            text = handle.object->ToString();
        }
        catch (const std::exception& error)
        {
            text = handle.cls->qualified + " (" + error.what() + ")";
        }
        lua_pushlstring(L, text.data(), text.size());
    }
    return 1;
}

// The class table reads class-wide properties, then the instance methods (`Class.Method(object, ...)` is a call
// too), then falls back to its first base, so that class-wide members are inherited.
int IndexStatic(lua_State* L)
{
    const auto& cls = *static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    // Just the class's own getters are read here. Inherited ones are reached through the first
    // base's class table at the end.
    PushRef(L, cls.staticGettersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
    {
        lua_call(L, 0, 1);
        return 1;
    }
    if (FindMember(L, cls, &ClassInfo::methodsRef, 2))
        return 1;
    // The root class, and a class registered without a namespace, has no class table. The search
    // then ends and the script reads nil.
    if (cls.bases.empty() || cls.bases.front()->tableRef == LUA_NOREF)
        return 0;
    PushRef(L, cls.bases.front()->tableRef);
    lua_pushvalue(L, 2);
    // This is a full lookup, not a raw one, so the base's own __index runs and carries the search
    // further up the chain.
    lua_gettable(L, -2);
    return 1;
}

int NewIndexStatic(lua_State* L)
{
    const auto& cls = *static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!FindMember(L, cls, &ClassInfo::staticSettersRef, 2))
    {
        // A class-wide property without a setter is read-only: stored in the table, the value would hide it.
        if (FindMember(L, cls, &ClassInfo::staticGettersRef, 2))
            Raise(L, MemberName(cls, L, 2) + ": the property is read-only");
        // Scripts may add their own functions to a class table.
        lua_settop(L, 3);
        // A raw store, because an ordinary one would enter this function again through __newindex.
        // It needs the key and the value on top, which the settop ensures.
        lua_rawset(L, 1);
        return 0;
    }
    lua_pushvalue(L, 3);
    lua_call(L, 1, 0);
    return 0;
}

int ConstructNothing(lua_State* L)
{
    const auto& cls = *static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    Raise(L, cls.qualified + ": the class cannot be constructed");
}

const ClassInfo& ClassOf(Core& core, Base::Object& object)
{
    // The dynamic type is the cache key, so the scan over the classes runs once for each type
    // until NewClass clears the cache.
    const std::type_index type = typeid(object);
    if (const auto found = core.classOfType.find(type); found != core.classOfType.end())
        return *found->second;
    // The most derived registered class that the object is; the first registered among equals.
    const ClassInfo* best = nullptr;
    // The length of the lineage measures how derived a class is. With matching classes of lineage
    // 2, 3 and 3, the second wins, since a later one must be strictly longer. The root has no
    // isInstance and is skipped here; it is the fallback when nothing else matches.
    for (const ClassInfo* cls : core.classOrder)
        if (cls->isInstance && (!best || cls->lineage.size() > best->lineage.size()) && cls->isInstance(object))
            best = cls;
    if (!best)
        best = core.rootClass;
    core.classOfType.emplace(type, best);
    return *best;
}

// The namespace table `space` among the globals, made when missing.
void PushNamespace(lua_State* L, const std::string& space)
{
    lua_getfield(L, LUA_GLOBALSINDEX, space.c_str());
    if (lua_istable(L, -1))
        return;
    // A global of this name that is not a table is dropped and replaced by the new table.
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, space.c_str());
}

} // namespace

void Raise(lua_State* L, std::string_view message)
{
    lua_pushlstring(L, message.data(), message.size());
    lua_error(L);
    std::abort(); // lua_error does not return
}

ClassInfo& NewClass(lua_State* L, const std::string& space, const std::string& name, const void* key,
                    bool (*isInstance)(Base::Object&), std::vector<const ClassInfo*> bases)
{
    Core& core = Core::Of(L);
    if (core.classes.contains(key))
        throw Base::InvalidStateError(fmt::format("the class {} is registered twice", name));
    auto owned = std::make_unique<ClassInfo>();
    ClassInfo& cls = *owned;
    cls.name = name;
    cls.qualified = space.empty() ? name : space + "." + name;
    cls.key = key;
    cls.isInstance = isInstance;
    // The lineage starts with the class itself and takes over each base's keys without repeats.
    // For D with bases B {B, O} and C {C, O} it becomes {D, B, O, C}, so a shared ancestor counts
    // once in ClassOf's comparison.
    cls.lineage.push_back(key);
    for (const ClassInfo* base : bases)
        for (const void* ancestor : base->lineage)
            if (!cls.Is(ancestor))
                cls.lineage.push_back(ancestor);
    cls.bases = std::move(bases);

    for (int ClassInfo::*table : {&ClassInfo::methodsRef, &ClassInfo::gettersRef, &ClassInfo::settersRef,
                                  &ClassInfo::staticGettersRef, &ClassInfo::staticSettersRef})
    {
        lua_newtable(L);
        cls.*table = NewRef(L);
    }

    lua_createtable(L, 0, 5);
    PushRef(L, core.indexFactoryRef);
    PushRef(L, cls.methodsRef);
    lua_pushcfunction(L, IndexMember);
    // The factory is given the methods table and IndexMember as the fallback, and its result
    // becomes __index.
    lua_call(L, 2, 1);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, NewIndexMember);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, CollectObject);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, ObjectToString);
    lua_setfield(L, -2, "__tostring");
    cls.metatableRef = NewRef(L);

    if (!space.empty())
    {
        PushNamespace(L, space);
        lua_newtable(L);
        lua_createtable(L, 0, 3);
        // The closures hold the bare address of the ClassInfo, so it must not move or be freed
        // while scripts can reach the class table.
        lua_pushlightuserdata(L, &cls);
        lua_pushcclosure(L, IndexStatic, 1);
        lua_setfield(L, -2, "__index");
        lua_pushlightuserdata(L, &cls);
        lua_pushcclosure(L, NewIndexStatic, 1);
        lua_setfield(L, -2, "__newindex");
        lua_pushlightuserdata(L, &cls);
        lua_pushcclosure(L, ConstructNothing, 1);
        lua_setfield(L, -2, "__call");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        // The stack holds the namespace, the class table and a copy of it. This uses up the copy,
        // NewRef takes the table, and the last pop removes the namespace.
        lua_setfield(L, -3, name.c_str());
        cls.tableRef = NewRef(L);
        lua_pop(L, 1);
    }

    // Moving the unique_ptr leaves the ClassInfo at its heap address, so the pointers already
    // given to the closures stay valid.
    core.classes.emplace(key, std::move(owned));
    core.classOrder.push_back(&cls);
    core.classOfType.clear(); // a new class may be nearer to some dynamic types
    return cls;
}

const ClassInfo* CreateRootClass(Core& core)
{
    // Without a namespace no class table is made, and the null isInstance keeps the root out of
    // ClassOf's scan.
    return &NewClass(core.Main(), "", "Object", KeyOf<Base::Object>(), nullptr, {});
}

const ClassInfo* FindClass(lua_State* L, const void* key)
{
    const Core& core = Core::Of(L);
    const auto found = core.classes.find(key);
    return found == core.classes.end() ? nullptr : found->second.get();
}

void PushObject(lua_State* L, std::shared_ptr<Base::Object> object)
{
    if (!object)
    {
        lua_pushnil(L);
        return;
    }
    Core& core = Core::Of(L);
    PushRef(L, core.objectCacheRef);
    // The cache is keyed by address. A filled handle shares ownership of its object, so that
    // address cannot pass to another object while the handle holds it.
    lua_pushlightuserdata(L, object.get());
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1))
    {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);

    const ClassInfo& cls = ClassOf(core, *object);
    // The address is saved first because the next line moves the pointer away.
    void* address = object.get();
    new (lua_newuserdata(L, sizeof(Handle))) Handle{&handleTag, std::move(object), &cls};
    // The metatable is set after the Handle is constructed, so CollectObject never meets raw
    // memory.
    PushRef(L, cls.metatableRef);
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, address);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

namespace
{

// Our handle at `index`, also when it has been collected.
Handle* Tagged(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Handle))
        return nullptr;
    auto* handle = static_cast<Handle*>(lua_touserdata(L, index));
    return handle->tag == &handleTag ? handle : nullptr;
}

} // namespace

std::string TypeName(lua_State* L, int index)
{
    // CollectObject empties just the object pointer, so `cls` can still name the class of a
    // collected handle.
    if (const Handle* handle = Tagged(L, index))
        return handle->object ? handle->cls->qualified : "a collected " + handle->cls->qualified;
    return luaL_typename(L, index);
}

} // namespace Script::Detail
