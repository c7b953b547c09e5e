#include "script/Surface.h"

#include "script/State.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace Script
{

namespace
{

using Detail::ClassInfo;

const char* const spaces[] = {"CorvaneEngine", "Game", "Runtime", "UiKit"};

std::vector<std::string> Keys(lua_State* L, int ref)
{
    std::vector<std::string> keys;
    if (ref == LUA_NOREF)
        return keys;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnil(L);
    while (lua_next(L, -2))
    {
        if (lua_type(L, -2) == LUA_TSTRING)
            keys.emplace_back(lua_tostring(L, -2));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::binary_search(names.begin(), names.end(), name);
}

// Whether the member `name` of table `ref` is the very function that a base holds under that name.
bool SameAsIn(lua_State* L, int ref, int baseRef, const std::string& name)
{
    if (baseRef == LUA_NOREF)
        return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_getfield(L, -1, name.c_str());
    lua_rawgeti(L, LUA_REGISTRYINDEX, baseRef);
    lua_getfield(L, -1, name.c_str());
    const bool same = !lua_isnil(L, -1) && lua_rawequal(L, -1, -3);
    lua_pop(L, 4);
    return same;
}

// Members that a class reached through a base are copied down on first use; they belong to the base. A member that
// the class declares again under a base's name is its own.
std::vector<std::string> Own(lua_State* L, const ClassInfo& cls, int ClassInfo::*ref)
{
    std::vector<std::string> own;
    for (auto& name : Keys(L, cls.*ref))
    {
        bool inherited = false;
        for (const void* key : cls.lineage)
            if (key != cls.key)
                if (const ClassInfo* base = Detail::FindClass(L, key); base && SameAsIn(L, cls.*ref, base->*ref, name))
                    inherited = true;
        if (!inherited)
            own.push_back(std::move(name));
    }
    return own;
}

std::vector<Surface::Property> Properties(const std::vector<std::string>& getters,
                                          const std::vector<std::string>& setters)
{
    std::vector<Surface::Property> properties;
    for (const auto& name : getters)
        properties.push_back({name, Has(setters, name)});
    return properties;
}

// A plain table of numbers, as an enumeration is declared.
bool ReadEnumeration(lua_State* L, int index, Surface::Enumeration& enumeration)
{
    if (!lua_istable(L, index) || lua_getmetatable(L, index))
    {
        if (lua_istable(L, index))
            lua_pop(L, 1);
        return false;
    }
    bool numbers = true;
    lua_pushnil(L);
    while (lua_next(L, index < 0 ? index - 1 : index))
    {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
            enumeration.values.emplace_back(lua_tostring(L, -2), lua_tonumber(L, -1));
        else
            numbers = false;
        lua_pop(L, 1);
    }
    std::sort(enumeration.values.begin(), enumeration.values.end(),
              [](const auto& a, const auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    return numbers;
}

// Whether reading from the table raises, as a type that this runtime does not provide does.
bool RaisesOnUse(lua_State* L, int index)
{
    index = Detail::Absolute(L, index);
    lua_getfield(L, LUA_GLOBALSINDEX, "pcall");
    lua_pushcfunction(L, [](lua_State* state) -> int {
        lua_getfield(state, 1, "anything");
        return 1;
    });
    lua_pushvalue(L, index);
    const int status = lua_pcall(L, 2, 2, 0);
    const bool raised = status == 0 && !lua_toboolean(L, -2) && lua_isstring(L, -1) &&
                        std::string(lua_tostring(L, -1)).find("is not provided by this runtime") != std::string::npos;
    lua_settop(L, index);
    return raised;
}

} // namespace

Surface Surface::Of(State& state)
{
    lua_State* L = state.Lua();
    const Detail::StackBalance balance(L);
    Detail::Core& core = Detail::Core::Of(L);
    Surface surface;
    std::set<const void*> classTables;
    for (const ClassInfo* cls : core.classOrder)
    {
        if (cls->tableRef == LUA_NOREF)
            continue;
        Class each{cls->name, cls->qualified};
        for (const auto& [member, writers] : cls->forms)
            for (const auto writer : writers)
                each.forms[member].push_back(writer(L));
        for (const ClassInfo* base : cls->bases)
            each.bases.push_back(base->qualified);
        each.methods = Own(L, *cls, &ClassInfo::methodsRef);
        each.properties = Properties(Own(L, *cls, &ClassInfo::gettersRef), Keys(L, cls->settersRef));
        each.staticProperties = Properties(Keys(L, cls->staticGettersRef), Keys(L, cls->staticSettersRef));
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->tableRef);
        classTables.insert(lua_topointer(L, -1));
        lua_pushnil(L);
        while (lua_next(L, -2))
        {
            if (lua_type(L, -2) == LUA_TSTRING)
            {
                const std::string name = lua_tostring(L, -2);
                Enumeration enumeration{name, {}};
                if (lua_isfunction(L, -1))
                    each.functions.push_back(name);
                else if (ReadEnumeration(L, -1, enumeration))
                    each.enumerations.push_back(std::move(enumeration));
            }
            lua_pop(L, 1);
        }
        // A constructor names its class; the stand-in that refuses construction holds the class itself.
        const int top = lua_gettop(L);
        if (lua_getmetatable(L, -1))
        {
            lua_getfield(L, -1, "__call");
            each.constructible = lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1) && lua_isstring(L, -1);
        }
        lua_settop(L, top - 1);
        std::sort(each.functions.begin(), each.functions.end());
        std::sort(each.enumerations.begin(), each.enumerations.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        surface.classes.push_back(std::move(each));
    }
    for (const char* space : spaces)
    {
        lua_getfield(L, LUA_GLOBALSINDEX, space);
        if (!lua_istable(L, -1))
        {
            lua_pop(L, 1);
            continue;
        }
        std::vector<std::string> unsupported;
        std::vector<Enumeration> enumerations;
        lua_pushnil(L);
        while (lua_next(L, -2))
        {
            if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && !classTables.contains(lua_topointer(L, -1)))
            {
                const std::string name = fmt::format("{}.{}", space, lua_tostring(L, -2));
                Enumeration enumeration{name, {}};
                if (RaisesOnUse(L, -1))
                    unsupported.push_back(name);
                else if (ReadEnumeration(L, -1, enumeration))
                    enumerations.push_back(std::move(enumeration));
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        std::sort(unsupported.begin(), unsupported.end());
        std::sort(enumerations.begin(), enumerations.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        surface.unsupported.insert(surface.unsupported.end(), unsupported.begin(), unsupported.end());
        surface.enumerations.insert(surface.enumerations.end(), enumerations.begin(), enumerations.end());
    }
    return surface;
}

namespace
{

std::string Numbers(const Surface::Enumeration& enumeration)
{
    std::string text;
    for (const auto& [name, value] : enumeration.values)
        text += fmt::format("{}{} = {}", text.empty() ? "" : ", ", name, value);
    return text;
}

using Forms = std::map<std::string, std::vector<std::string>>;

std::string Named(const std::vector<Surface::Property>& properties, const Forms& forms, const std::string& key,
                  const std::string& suffix)
{
    std::string text;
    for (const auto& property : properties)
    {
        const auto found = forms.find(key + property.name + suffix);
        const std::string type = found == forms.end() || found->second.empty() ? "" : ": " + found->second.front();
        text += fmt::format("{}`{}{}`{}", text.empty() ? "" : ", ", property.name, type,
                            property.writable ? "" : " (read)");
    }
    return text;
}

std::string Listed(const std::vector<std::string>& names, const std::string& prefix, const std::string& suffix)
{
    std::string text;
    for (const auto& name : names)
        text += fmt::format("{}`{}{}{}`", text.empty() ? "" : ", ", prefix, name, suffix);
    return text;
}

// Each member in each of its forms, `:Schedule(integer, integer) → integer`; `(...)` where the binding declares none.
std::string Called(const std::vector<std::string>& names, const Forms& forms, const std::string& key,
                   const std::string& prefix)
{
    std::string text;
    for (const auto& name : names)
    {
        const auto found = forms.find(key + name);
        if (found == forms.end() || found->second.empty())
        {
            text += fmt::format("{}`{}{}(...)`", text.empty() ? "" : ", ", prefix, name);
            continue;
        }
        for (const auto& form : found->second)
            text += fmt::format("{}`{}{}{}`", text.empty() ? "" : ", ", prefix, name, form);
    }
    return text;
}

} // namespace

std::string Surface::ToMarkdown() const
{
    std::string page = "# What Lua sees\n\n"
                       "Every class and member that a script can reach, read back from the bindings. Do not edit: "
                       "`cmake --build build/debug --target lua-api` writes this page again, and a test fails "
                       "while it is out of date.\n\n"
                       "Class-wide members take `.`, instance operations `:`, properties are fields; `(read)` marks "
                       "a property that scripts cannot write. Members that a class inherits are listed with the "
                       "class that declares them; a class that declares a member again lists its own. Each operation "
                       "is shown in each of its argument forms, with its result after `→`; `integer` is a whole "
                       "number, `{T}` an array of T, `{x, y, z}` a table with those fields, `any` any value.\n";
    std::map<std::string, std::vector<const Class*>> bySpace;
    for (const auto& cls : classes)
        bySpace[cls.qualified.substr(0, cls.qualified.find('.'))].push_back(&cls);
    for (const char* space : spaces)
    {
        const auto found = bySpace.find(space);
        if (found == bySpace.end())
            continue;
        page += fmt::format("\n## {}\n", space);
        for (const Class* cls : found->second)
        {
            page += fmt::format("\n### {}\n\n", cls->qualified);
            if (!cls->bases.empty())
                page += fmt::format("- derives from {}\n", Listed(cls->bases, "", ""));
            if (cls->constructible)
            {
                // The constructor's forms sit under "()", so the class's name is the key's whole prefix.
                const Forms constructor = {
                    {cls->qualified, cls->forms.contains("()") ? cls->forms.at("()") : std::vector<std::string>{}}};
                page += fmt::format("- constructed by calling {}\n", Called({cls->qualified}, constructor, "", ""));
            }
            if (!cls->functions.empty())
                page += fmt::format("- class-wide: {}\n", Called(cls->functions, cls->forms, ".", cls->name + "."));
            if (!cls->staticProperties.empty())
                page +=
                    fmt::format("- class-wide properties: {}\n", Named(cls->staticProperties, cls->forms, ".", "="));
            for (const auto& enumeration : cls->enumerations)
                page += fmt::format("- `{}.{}`: {}\n", cls->name, enumeration.name, Numbers(enumeration));
            if (!cls->methods.empty())
                page += fmt::format("- operations: {}\n", Called(cls->methods, cls->forms, ":", ":"));
            if (!cls->properties.empty())
                page += fmt::format("- properties: {}\n", Named(cls->properties, cls->forms, "", ""));
            if (cls->bases.empty() && !cls->constructible && cls->functions.empty() && cls->staticProperties.empty() &&
                cls->enumerations.empty() && cls->methods.empty() && cls->properties.empty())
                page += "- no members of its own\n";
        }
    }
    if (!enumerations.empty())
    {
        page += "\n## Enumerations\n\n";
        for (const auto& enumeration : enumerations)
            page += fmt::format("- `{}`: {}\n", enumeration.name, Numbers(enumeration));
    }
    if (!unsupported.empty())
    {
        page += "\n## Declared, not provided by this runtime\n\n"
                "Using any of these raises a Lua error that says so.\n\n";
        for (const auto& name : unsupported)
            page += fmt::format("- `{}`\n", name);
    }
    return page;
}

} // namespace Script
