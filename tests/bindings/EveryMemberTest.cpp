// Every member that a script can reach, called with nothing, with nil, with values of the wrong kind and with
// destroyed objects, on no receiver, a wrong one, a destroyed one and, where the test has one, a live one: each call
// ends in a result or a Lua error that names the member, never in a crash.

#include "base/Zip.h"
#include "bindings/Bindings.h"
#include "corvane/EngineFixture.h"
#include "game/managers/GameGuiManager.h"
#include "runtime/assets/MediaAssets.h"
#include "runtime/io/Log.h"
#include "script/State.h"
#include "script/Surface.h"
#include "uikit/GRoot.h"
#include "uikit/UIPackage.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{

// Calls the script-facing members of the bindings with unsuitable arguments and receivers, and
// collects each error whose message does not name the member. The C++ side reads the bound surface
// from a Lua state and writes it out as a Lua table of rows; a driver script in that state walks
// the rows and picks the calls by the kind of the member. The fixture supplies a booted engine and
// a small UI package, from which the script takes its live and its disposed objects. The results
// come back as the Lua globals calls and offenders.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The members as a Lua table: {kind, class path, member name}.
std::string MemberTable(const Script::Surface& surface)
{
    // A writable static Size of a class A.B becomes the row {'static-rw', 'A.B', 'Size'}. Names
    // are quoted without escaping, so they must hold no quote, backslash or line break. Lua
    // accepts the comma after the last row.
    std::string table = "return {\n";
    const auto add = [&](const char* kind, const std::string& cls, const std::string& name) {
        table += "{" + Quoted(kind) + ", " + Quoted(cls) + ", " + Quoted(name) + "},\n";
    };
    for (const auto& cls : surface.classes)
    {
        // A constructor has no member name; the driver expects the last part of the class path in
        // its errors instead, such as GTreeNode for UiKit.GTreeNode.
        if (cls.constructible)
            add("construct", cls.qualified, "");
        for (const auto& name : cls.functions)
            add("function", cls.qualified, name);
        // The ending "-rw" tells the driver to assign wrong values as well as read, and then to
        // put the old value back.
        for (const auto& property : cls.staticProperties)
            add(property.writable ? "static-rw" : "static", cls.qualified, property.name);
        for (const auto& name : cls.methods)
            add("method", cls.qualified, name);
        for (const auto& property : cls.properties)
            add(property.writable ? "property-rw" : "property", cls.qualified, property.name);
    }
    return table + "}\n";
}

struct EveryMember : Testing::Engine
{
    // A state of the test's own, apart from the one that the facade's Lua manager runs, though
    // both reach the same facade.
    Script::State lua;
    // Taken before the constructor body changes the working directory, so the destructor can
    // return to it.
    std::filesystem::path previous = std::filesystem::current_path();

    EveryMember()
    {
        Runtime::Log::SetEcho(false);
        Runtime::RegisterMediaAssetKinds();
        // Both archives are written before Boot, so they are in place when the engine starts. The
        // manifest names the one pack, bag.assetpack, with an empty list.
        Base::ZipWriter manifest;
        manifest.Add("AssetBundleManifest.json", R"({"bag.assetpack":[]})");
        folder.Write("home/files/zentha/StreamingAssets", manifest.Finish());
        Base::ZipWriter bag;
        // The driver fetches these children, the controller and the transition by name for its
        // live receivers. The names must match there: a lookup that gave nil would leave a hole in
        // the list, and ipairs stops at the first hole, so later receivers would silently go
        // untested.
        bag.Add("package.json", R"({"name":"bag","components":{"Main":{"children":[
            {"name":"list","type":"list"},{"name":"tree","type":"tree"},{"name":"icon","type":"loader"},
            {"name":"text","type":"text"},{"name":"bar","type":"progress"},{"name":"ok","type":"button"}],
            "controllers":[{"name":"c","pages":2}],"transitions":[{"name":"t","duration":0.1}]}}})");
        folder.Write("home/files/zentha/bag.assetpack", bag.Finish());
        // Whatever a call writes by a relative name lands in the test's folder.
        std::filesystem::current_path(folder.Path());
        Boot();
        // The driver builds its objects through facade.GuiManager, so the game's own manager takes
        // the place of the registered one before anything is bound or called.
        facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
        facade->RegisterManager<Game::GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
        Frame();
        Bindings::BindAll(lua);
    }
    // The working directory is restored first, because the base fixture removes its folder only
    // after this body and some platforms refuse to remove a current directory. The package and the
    // root are reached through static functions, so they are cleared here rather than left to the
    // next test.
    ~EveryMember() override
    {
        std::filesystem::current_path(previous);
        UiKit::UIPackage::RemovePackage("bag");
        UiKit::GRoot::Reset();
    }
};

} // namespace

// A call passes if it returns, or if it raises a string that contains the member's name as plain
// text. Only the first 20 offenders are kept, which bounds the failure message.
TEST_F(EveryMember, EndsInAResultOrALuaErrorThatNamesIt)
{
    // Read from the state after binding, so a newly bound member is covered without a list to
    // maintain here.
    const auto surface = Script::Surface::Of(lua);
    // The text of MemberTable begins with return, so it is wrapped in a function that is called on
    // the spot.
    lua.Run("members = (function() " + MemberTable(surface) + " end)()", "members");
    // For one receiver, each makes 13 checks: no argument, one nil, five nils, and each of the
    // five wrong values once and five times over. A method gets this with true, with a disposed
    // object and with no receiver, 39 in all, and again for every live object whose member of that
    // name is the same function. Properties are read on the live objects that have them, and on
    // the disposed one.
    lua.Run(R"(
local facade = CorvaneEngine.Facade.SharedInstance()
local gui = facade.GuiManager
local main = gui:CreateObject('bag', 'Main')
local dead = gui:CreateObject('bag', 'Main')
dead:Dispose()
local H = Game.LuaUiDelegateHelper
-- Live receivers, by the class that a script sees them as; a receiver serves every class it derives from.
live = {facade, gui, main, main:GetChild('list'), main:GetChild('tree'), main:GetChild('icon'), main:GetChild('text'),
        main:GetChild('bar'), main:GetChild('ok'), main:GetController('c'), main:GetTransition('t'),
        main.onClick, main:GetChild('tree').rootNode, UiKit.GTreeNode(true), UiKit.GRoot.inst(), UiKit.Stage.inst(),
        UiKit.GTween.To(0, 1, 1), UiKit.GTween.To(0, 1, 1).value, UiKit.UIPackage.GetByName('bag'),
        H.CreateUiLuaDelegateListItemRenderer(function() end), H.CreateUiLuaDelegateGTweenCallback(function() end)}
for _, name in ipairs({'DeviceManager', 'LogManager', 'LuaManager', 'SceneManager', 'ObjectManager', 'TouchManager',
                       'TimerManager', 'ThreadManager', 'TaskManager', 'NetworkManager', 'SoundManager', 'SdkManager',
                       'ResourceManager', 'DatastreamManager', 'DatabaseManager'}) do
    live[#live + 1] = facade[name]
end
wrongs = {true, {}, function() end, dead, UiKit.GTreeNode()}
calls, offenders = 0, {}

local function check(path, name, ok, message)
    calls = calls + 1
    if not ok and (type(message) ~= 'string' or not message:find(name, 1, true)) then
        if #offenders < 20 then offenders[#offenders + 1] = path .. '.' .. name .. ': ' .. tostring(message) end
    end
end

local function each(f, path, name, receiver)
    local with = receiver == nil and function(...) return f(...) end or function(...) return f(receiver, ...) end
    local r = receiver ~= nil
    check(path, name, pcall(function() return r and f(receiver) or f() end))
    check(path, name, pcall(with, nil))
    check(path, name, pcall(with, nil, nil, nil, nil, nil))
    for _, wrong in ipairs(wrongs) do
        check(path, name, pcall(with, wrong))
        check(path, name, pcall(with, wrong, wrong, wrong, wrong, wrong))
    end
end

local function classOf(path)
    local space, name = path:match('^(%w+)%.(.+)$')
    return rawget(_G, space)[name]
end

for _, member in ipairs(members) do
    local kind, path, name = member[1], member[2], member[3]
    current = kind .. ' ' .. path .. '.' .. name
    local class = classOf(path)
    if kind == 'construct' then
        each(function(...) return class(...) end, path, path:match('[^.]+$'))
    elseif kind == 'function' then
        each(class[name], path, name)
    elseif kind == 'static' or kind == 'static-rw' then
        check(path, name, pcall(function() return class[name] end))
        if kind == 'static-rw' then
            local value = class[name]
            for _, wrong in ipairs(wrongs) do
                check(path, name, pcall(function() class[name] = wrong end))
            end
            pcall(function() class[name] = value end)
        end
    elseif kind == 'method' then
        local method = class[name]
        for _, receiver in ipairs({true, dead}) do
            each(method, path, name, receiver)
        end
        each(method, path, name, nil)
        for _, object in ipairs(live) do
            if pcall(function() return object[name] == method end) then
                each(method, path, name, object)
            end
        end
    else
        for _, object in ipairs(live) do
            local readable, value = pcall(function() return object[name] end)
            if readable then
                check(path, name, true)
                if kind == 'property-rw' then
                    for _, wrong in ipairs(wrongs) do
                        check(path, name, pcall(function() object[name] = wrong end))
                    end
                    pcall(function() object[name] = value end)
                end
            end
        end
        check(path, name, pcall(function() return dead[name] end))
    end
end
)",
            "every member");
    // Frames of the world pass too, so that the routines that the calls started run; the scripts may well have
    // destroyed the facade that would drive the managers.
    for (int i = 0; i < 3; ++i)
    {
        World().BeginFrame(0.1);
        World().Update();
        World().LateUpdate();
    }
    // Guards against an empty pass: with few or no members found, offenders would be empty too. At
    // 39 checks for a method without a live receiver, 26 such methods already make 1014.
    EXPECT_GT(lua.Run<int>("return calls", "calls"), 1000);
    // Joining an empty table gives "", so the comparison passes only without offenders and
    // otherwise prints them one to a line; the doubled backslash leaves the escape for Lua to
    // read.
    EXPECT_EQ(lua.Run<std::string>("return table.concat(offenders, '\\n')", "offenders"), "");
}
