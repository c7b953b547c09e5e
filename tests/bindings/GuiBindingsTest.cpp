// Scripts in a real Lua state drive the GUI manager and the UI kit: every kind of adapter is invoked by the kit
// itself, event listeners take plain functions, and the declared binding surface resolves.

#include "base/Zip.h"
#include "bindings/Bindings.h"
#include "corvane/EngineFixture.h"
#include "game/lua/UiBindingGenConfig.h"
#include "game/managers/GameGuiManager.h"
#include "runtime/assets/MediaAssets.h"
#include "script/LuaError.h"
#include "script/State.h"
#include "uikit/GRoot.h"
#include "uikit/UIPackage.h"

#include <gmock/gmock.h>

namespace
{

// Boots an engine on a temporary folder holding small asset packs, binds a Lua state, and runs
// chunks whose kit callbacks write words into a Lua table. The tests pass frames where the kit
// needs time and compare the joined words with an expected string, so the order of calls is
// checked along with their arguments. The package below supplies the objects: Main holds a list
// and a tree that both default to Item, Special is the other item a callback may choose, and the
// open transition has a label halfway through its 0.2 seconds.
constexpr const char* packageJson = R"({"name":"bag","components":{
  "Item":{"height":20,"children":[{"name":"buy","type":"button"}]},
  "Special":{"height":40},
  "Main":{"height":300,
          "children":[{"name":"list","type":"list","defaultItem":"ui://bag/Item"},
                      {"name":"tree","type":"tree","defaultItem":"ui://bag/Item"}],
          "transitions":[{"name":"open","duration":0.2,"labels":{"half":0.1}}]}}})";

// Globals that a chunk sets, such as main, list and provider, stay in this state, so a later chunk
// of the same test goes on with what an earlier one made. Each test gets a new fixture and with it
// a new state.
struct GuiScripts : Testing::Engine
{
    Script::State lua;

    // The order matters: the archives are on disk before Boot, the manager is exchanged before the
    // bindings are used, and the script globals come last because they look the manager up.
    GuiScripts()
    {
        Runtime::RegisterMediaAssetKinds();
        Base::ZipWriter manifest;
        manifest.Add("AssetBundleManifest.json", R"({"bag.assetpack":[],"icons.assetpack":[]})");
        folder.Write("home/files/zentha/StreamingAssets", manifest.Finish());
        Base::ZipWriter bag;
        bag.Add("package.json", packageJson);
        folder.Write("home/files/zentha/bag.assetpack", bag.Finish());
        Base::ZipWriter icons;
        // The length is passed because the literal contains zero bytes; without it the string
        // would end at the first one. The icon test later reads a size of 2x3 from these 30 bytes.
        icons.Add("x.png", std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00"
                                       "\x02\x00\x00\x00\x03\x08\x04\x00\x00\x00\x00",
                                       30));
        folder.Write("home/files/zentha/icons.assetpack", icons.Finish());
        Boot();
        // The game's manager takes the place of the one registered under the same name. This has
        // to happen before the setup chunk, which stores the manager in gui once and never asks
        // for it again.
        facade->RemoveManager(CorvaneEngine::Constant::GUI_MANAGER);
        facade->RegisterManager<Game::GameGuiManager>(CorvaneEngine::Constant::GUI_MANAGER);
        Frame();
        Bindings::BindAll(lua);
        // hear keeps its argument through tostring, so a nil is recorded as the word nil instead
        // of being lost. said joins the words and empties the table, so each reading gives what
        // came since the last one.
        lua.Run("gui = CorvaneEngine.Facade.SharedInstance().GuiManager\n"
                "heard = {}\n"
                "function hear(text) heard[#heard + 1] = tostring(text) end\n"
                "function said() local text = table.concat(heard, ' ') heard = {} return text end\n"
                "H = Game.LuaUiDelegateHelper\n",
                "setup");
    }
    // The package and the root are reached through static functions and would otherwise carry over
    // into the next test. This body runs while the Lua state still exists, since members are
    // destroyed after it.
    ~GuiScripts() override
    {
        UiKit::UIPackage::RemovePackage("bag");
        UiKit::GRoot::Reset();
    }

    // The result is read as a string, so a chunk run for its effects alone ends with return ''.
    std::string Run(const std::string& chunk) { return lua.Run<std::string>(chunk, "test"); }
    // Each frame lasts 0.05 seconds, so Frames(5) moves time on by 0.25.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(0.05);
    }
};

} // namespace

// The kit calls these adapters while a property is being assigned or a node added, so no frame has
// to pass before said is read.
TEST_F(GuiScripts, ListsAndTreesCallTheirAdapters)
{
    // Indices reach Lua counted from 0. The provider returns nothing for 0 and 2, which leaves the
    // default Item, and Special for 1; the renderer then sees the item that was chosen. The final
    // 3 is the list's own count.
    EXPECT_EQ(Run("main = gui:CreateObject('bag', 'Main')\n"
                  "list = main:GetChild('list')\n"
                  "provider = H.CreateUiLuaDelegateListItemProvider(function(i) if i == 1 then return "
                  "'ui://bag/Special' end end)\n"
                  "renderer = H.CreateUiLuaDelegateListItemRenderer(function(i, item) hear(i .. item.name) end)\n"
                  "list.itemProvider = provider.callback\n"
                  "list.itemRenderer = renderer.callback\n"
                  "list.numItems = 3\n"
                  "return said() .. ' ' .. list.numItems"),
              "0Item 1Special 2Item 3");

    // The folder's cell is created and rendered first. Expanding it reports ftrue before the leaf
    // gets a cell, so a script can still add children at that point. The create function returns
    // nothing for the leaf, which therefore takes the default Item, and the tree ends with two
    // rows.
    EXPECT_EQ(Run("tree = main:GetChild('tree')\n"
                  "tree.treeNodeCreateCell = H.CreateUiLuaDelegateTreeNodeCreateCellDelegate(function(node)\n"
                  "    hear('cell' .. node.data)\n"
                  "    if node.isFolder then return UiKit.UIPackage.CreateObject('bag', 'Special') end\n"
                  "end).callback\n"
                  "tree.treeNodeRender = H.CreateUiLuaDelegateTreeNodeRenderDelegate(function(node)\n"
                  "    hear('render' .. node.data .. node.cell.name) end).callback\n"
                  "tree.treeNodeWillExpand = H.CreateUiLuaDelegateTreeNodeWillExpandDelegate(function(node, open)\n"
                  "    hear(node.data .. tostring(open)) end).callback\n"
                  "local folder = UiKit.GTreeNode(true)\n"
                  "folder.data = 'f'\n"
                  "local leaf = UiKit.GTreeNode()\n"
                  "leaf.data = 'l'\n"
                  "folder:AddChild(leaf)\n"
                  "tree.rootNode:AddChild(folder)\n"
                  "folder.expanded = true\n"
                  "return said() .. ' ' .. tree.numItems"),
              "cellf renderfSpecial ftrue celll renderlItem 2");
}

// The second half follows a click upwards: the button's own listener is heard first, then the
// list's onClickItem with the item as its data. After Remove the same click is heard from the list
// alone. Remove finds the listener by the function value, so plain is kept in a local instead of
// being written out twice.
TEST_F(GuiScripts, TransitionsTweensAndListenersCallTheirAdaptersAsFramesPass)
{
    Run("main = gui:CreateObject('bag', 'Main')\n"
        "local open = main:GetTransition('open')\n"
        "open:SetHook('half', H.CreateUiLuaDelegateTransitionHook(function() hear('half') end).callback)\n"
        "open:Play(H.CreateUiLuaDelegateTransitionPlayCompleteCallBack(function() hear('played') end).callback)\n"
        "UiKit.GTween.To(0, 10, 0.1)\n"
        "    :OnUpdate(H.CreateUiLuaDelegateGTweenCallback1(function(t) hear(t.value.x) end).callback)\n"
        "    :OnComplete(H.CreateUiLuaDelegateGTweenCallback(function() hear('tweened') end).callback)\n"
        "return ''");
    // These 0.25 seconds go past the label at 0.1, the end of the tween at 0.1 and the end of the
    // transition at 0.2. The tween goes from 0 to 10, so its update is heard at 5 and at 10, and
    // its completion follows the last update.
    Frames(5);
    EXPECT_EQ(Run("return said()"), "5 half 10 tweened played");

    // The event callbacks take an adapter's callback, or any function, which also removes what it added.
    EXPECT_EQ(Run("local list = main:GetChild('list')\n"
                  "list.numItems = 2\n"
                  "local adapter = H.CreateUiLuaDelegateEventCallback1(function(context)\n"
                  "    hear(context.type .. ':' .. context.data.name) end)\n"
                  "list.onClickItem:Add(adapter.callback)\n"
                  "local function plain(context) hear('plain ' .. context.sender.name) end\n"
                  "local button = list.children[2]:GetChild('buy')\n"
                  "button.name = 'buy2'\n"
                  "button.onClick:Add(plain)\n"
                  "button:PerformClick()\n"
                  "button.onClick:Remove(plain)\n"
                  "button:PerformClick()\n"
                  "return said()"),
              "plain buy2 onClickItem:Item onClickItem:Item");
}

// Disposal is put off while the adapter's function is running, so a callback may dispose its own
// adapter without losing its return value.
TEST_F(GuiScripts, AnAdapterDisposedFromItsOwnCallFinishesAndIsReleasedOnTheNextFrame)
{
    // provider is a global because the function names it from inside; a local declared by the same
    // statement would not yet be visible there. The answer Special still counts, and func is still
    // set when the chunk ends.
    EXPECT_EQ(Run("main = gui:CreateObject('bag', 'Main')\n"
                  "list = main:GetChild('list')\n"
                  "provider = H.CreateUiLuaDelegateListItemProvider(function(i)\n"
                  "    H.DisposeDelegate(provider)\n"
                  "    hear('asked')\n"
                  "    return 'ui://bag/Special'\n"
                  "end)\n"
                  "list.itemProvider = provider.callback\n"
                  "list.numItems = 1\n"
                  "return said() .. ' ' .. list.children[1].name .. ' ' .. tostring(provider.func ~= nil)"),
              "asked Special true");
    // One frame is enough for the postponed release. Afterwards func is nil and a second Dispose
    // does nothing more.
    Frames(1);
    // Gone now: the kit's callback does nothing and answers nothing, so the list takes its default item.
    EXPECT_EQ(Run("list.numItems = 2\n"
                  "provider:Dispose()\n"
                  "return said() .. ' ' .. list.children[2].name .. ' ' .. tostring(provider.func)"),
              " Item nil");
}

// The adapter is never stored in a variable, so the callback taken from it is all that the list is
// given. Two collections are run because Lua calls an object's finalizer in one cycle and frees
// the object in a later one.
TEST_F(GuiScripts, TheKitsCallbackOutlivesAnAdapterThatTheScriptLetGoOf)
{
    // Scripts hand over `callback` and drop the adapter at once; the kit still calls the function after a collection.
    EXPECT_EQ(Run("local list = gui:CreateObject('bag', 'Main'):GetChild('list')\n"
                  "list.itemRenderer = H.CreateUiLuaDelegateListItemRenderer(function(i, item) hear(i .. item.name) "
                  "end).callback\n"
                  "collectgarbage()\n"
                  "collectgarbage()\n"
                  "list.numItems = 2\n"
                  "return said()"),
              "0Item 1Item");
}

// The renderer runs inside the assignment to numItems, which is why a pcall around that assignment
// catches its error. The message keeps the script's own text and also names the property through
// which the kit was entered.
TEST_F(GuiScripts, AnErrorInsideAnAdapterReachesTheScriptThatMadeTheKitCallIt)
{
    EXPECT_THAT(
        Run("local list = gui:CreateObject('bag', 'Main'):GetChild('list')\n"
            "list.itemRenderer = H.CreateUiLuaDelegateListItemRenderer(function() error('bad item') end).callback\n"
            "local ok, message = pcall(function() list.numItems = 1 end)\n"
            "return tostring(ok) .. ' ' .. message"),
        testing::AllOf(testing::StartsWith("false "), testing::HasSubstr("bad item"),
                       testing::HasSubstr("UiKit.GList.numItems")));
}

// The callback gets the object, or nil when the package has no such component. Main answers with
// its height of 300 and None with nil, in the order of the requests.
TEST_F(GuiScripts, AnAsynchronousCreationAnswersOnALaterFrameWithTheObjectOrNil)
{
    Run("gui:CreateObjectAsync('bag', 'Main', true, function(object) hear(object and object.height) end)\n"
        "gui:CreateObjectAsync('bag', 'None', false, function(object) hear(object) end)\n"
        "return ''");
    // No frame has passed yet, so neither callback may have run, not even the one for the
    // component that does not exist.
    EXPECT_EQ(Run("return said()"), "");
    Frames(2);
    EXPECT_EQ(Run("return said()"), "300 nil");
}

// probe sorts a class by reading a member that no class is expected to have. A class that is not
// provided raises an error with a fixed phrase, any other outcome counts as bound, and a name with
// no table behind it is missing.
TEST_F(GuiScripts, EveryDeclaredClassIsReachableOrSaysThatThisRuntimeDoesNotProvideIt)
{
    // The path is split at its first dot, and whatever follows is looked up as a single key, even
    // if it has dots of its own. rawget passes by any metatable on the globals.
    lua.Run("function probe(path)\n"
            "    local space, name = path:match('^(%w+)%.(.+)$')\n"
            "    local class = rawget(_G, space)[name]\n"
            "    if type(class) ~= 'table' then return 'missing' end\n"
            "    local ok, message = pcall(function() return class.anything end)\n"
            "    if not ok and message:find('is not provided by this runtime', 1, true) then return 'unsupported' end\n"
            "    return 'bound'\n"
            "end",
            "probe");
    const auto probe = *lua.GetFunction("probe");
    const auto& declared = Game::UiBindingGenConfig::LuaCallHost();
    // The list has 155 entries but 152 different names, so three entries are repeats. The set of
    // unsupported names below counts a repeated name once. Adding a class to the declaration means
    // changing these numbers too.
    EXPECT_EQ(declared.size(), 155u);
    EXPECT_EQ(std::set<std::string>(declared.begin(), declared.end()).size(), 152u);
    std::vector<std::string> missing;
    std::set<std::string> unsupported;
    for (const auto& type : declared)
    {
        const auto found = probe.Call<std::string>(type).value_or("");
        if (found == "missing")
            missing.push_back(type);
        if (found == "unsupported")
            unsupported.insert(type);
    }
    EXPECT_THAT(missing, testing::IsEmpty());
    // The kit's 33, and 34 of the engine's.
    EXPECT_EQ(unsupported.size(), 33u + 34u);
    EXPECT_FALSE(unsupported.contains("Runtime.SleepTimeout"));
    EXPECT_TRUE(unsupported.contains("Runtime.Quaternion"));
    EXPECT_FALSE(unsupported.contains("Runtime.Canvas"));
    for (const auto& type : Game::UiBindingGenConfig::HostCallLua())
        EXPECT_EQ(probe.Call<std::string>(type).value_or(""), "bound") << type;
    // Calling such a class raises the same message as reading a member of it.
    EXPECT_THAT(Run("local ok, message = pcall(function() return UiKit.GComboBox() end) return message"),
                testing::HasSubstr("UiKit.GComboBox is not provided by this runtime"));
}

// The middle and last parts of the address match icons.assetpack and its x.png. A missing file
// reaches the failure function, while the two-part address a/b is heard from neither function.
TEST_F(GuiScripts, LoadsIconsForLuaFunctionsAndAnswersFromTheTableAtOnce)
{
    Run("local function ok(texture, url) hear(url .. ' ' .. texture.width .. 'x' .. texture.height) end\n"
        "local function failed(url) hear('failed ' .. url) end\n"
        "gui:LoadIcon('r1/icons/x', ok, failed)\n"
        "gui:LoadIcon('r2/icons/none', ok, failed)\n"
        "gui:LoadIcon('a/b', ok, failed)\n"
        "return ''");
    Frames(4);
    EXPECT_EQ(Run("return said()"), "r1/icons/x 2x3 failed r2/icons/none");
    // No frame passes between this request and said, so the loaded icon has to be answered inside
    // the call itself. The failure function may be nil.
    EXPECT_EQ(Run("gui:LoadIcon('r1/icons/x', function(texture, url) hear('again ' .. texture.refCount) end, nil)\n"
                  "return said()"),
              "again 0");
    EXPECT_EQ(Run("return gui:GetMac() .. ' ' .. gui:GetDeviceModel()"), "02:00:00:00:00:00 Zentha Headless");
    // The kit's own object arrives as what it is, a component of the scene.
    EXPECT_EQ(Run("local stage = UiKit.Stage.inst() return tostring(stage.scale.x) .. ' ' .. tostring(stage.enabled)"),
              "1 true");
}
