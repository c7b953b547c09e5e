// What scripts see of the UI kit: its elements, packages, transitions, tweens and event listeners, and the kit's
// callback kinds. The kit's types that nothing in the game works with are named, and raise when used.

#include "bindings/Bindings.h"
#include "bindings/uikit/EventCallbacks.h"
#include "runtime/scene/Component.h"
#include "script/Class.h"
#include "uikit/GList.h"
#include "uikit/GRoot.h"
#include "uikit/GTween.h"
#include "uikit/NTexture.h"
#include "uikit/Stage.h"
#include "uikit/UIPackage.h"

namespace Bindings
{

using namespace UiKit;

namespace
{

constexpr auto AddCallback =
    static_cast<void (EventListener::*)(const std::shared_ptr<EventCallback1>&)>(&EventListener::Add);
constexpr auto RemoveCallback =
    static_cast<void (EventListener::*)(const std::shared_ptr<EventCallback1>&)>(&EventListener::Remove);
constexpr auto CallEmpty = static_cast<void (EventListener::*)(Base::Value)>(&EventListener::Call);
constexpr auto GetChildNamed =
    static_cast<std::shared_ptr<GObject> (GComponent::*)(std::string_view) const>(&GComponent::GetChild);
constexpr auto AddPackagePath = static_cast<std::shared_ptr<UIPackage> (*)(const std::string&)>(&UIPackage::AddPackage);
constexpr auto PlayOnce = static_cast<void (Transition::*)()>(&Transition::Play);
constexpr auto PlayThen = static_cast<void (Transition::*)(std::shared_ptr<PlayCompleteCallback>)>(&Transition::Play);
constexpr auto PlayTimes =
    static_cast<void (Transition::*)(int, double, std::shared_ptr<PlayCompleteCallback>)>(&Transition::Play);
constexpr auto StopPlain = static_cast<void (Transition::*)()>(&Transition::Stop);
constexpr auto StopWith = static_cast<void (Transition::*)(bool)>(&Transition::Stop);
constexpr auto KillPlain = static_cast<void (GTweener::*)()>(&GTweener::Kill);
constexpr auto KillWith = static_cast<void (GTweener::*)(bool)>(&GTweener::Kill);
constexpr auto KillTarget = static_cast<void (*)(const std::shared_ptr<Base::Object>&)>(&GTween::Kill);
constexpr auto KillTargetWith = static_cast<void (*)(const std::shared_ptr<Base::Object>&, bool)>(&GTween::Kill);

} // namespace

void BindUiKit(Script::State& state)
{
    Script::Namespace lua(state, "UiKit");

    // The callback kinds, which scripts hand from an adapter (or, for the two event kinds, as a function) to the kit.
    lua.Class<EventCallback0>("EventCallback0");
    lua.Class<EventCallback1>("EventCallback1");
    lua.Class<ListItemRenderer>("ListItemRenderer");
    lua.Class<ListItemProvider>("ListItemProvider");
    lua.Class<PlayCompleteCallback>("PlayCompleteCallback");
    lua.Class<TransitionHook>("TransitionHook");
    lua.Class<TreeNodeCreateCellDelegate>("TreeNodeCreateCellDelegate");
    lua.Class<TreeNodeRenderDelegate>("TreeNodeRenderDelegate");
    lua.Class<TreeNodeWillExpandDelegate>("TreeNodeWillExpandDelegate");
    lua.Class<GTweenCallback>("GTweenCallback");
    lua.Class<GTweenCallback1>("GTweenCallback1");

    lua.Class<EventContext>("EventContext")
        .Property<&EventContext::sender>("sender")
        .Property<&EventContext::type>("type")
        .Property<&EventContext::data>("data")
        .Property<&EventContext::isStopped>("isStopped")
        .Method<&EventContext::StopPropagation>("StopPropagation");
    lua.Class<EventListener>("EventListener")
        .Property<&EventListener::type>("type")
        .Property<&EventListener::isEmpty>("isEmpty")
        .Method<AddCallback>("Add")
        .Method<RemoveCallback>("Remove")
        .Method<&EventListener::Set>("Set")
        .Method<&EventListener::Clear>("Clear")
        .Method<CallEmpty>("Call");
    lua.Class<Controller>("Controller")
        .Property<&Controller::name>("name")
        .Property<&Controller::pageCount>("pageCount")
        .Property<&Controller::selectedIndex, &Controller::SetSelectedIndex>("selectedIndex");
    lua.Class<NTexture>("NTexture")
        .Property<&NTexture::width>("width")
        .Property<&NTexture::height>("height")
        .Property<&NTexture::refCount>("refCount")
        .Method<&NTexture::Dispose>("Dispose");

    lua.Class<GObject>("GObject")
        .Property<&GObject::name, &GObject::SetName>("name")
        .Property<&GObject::x>("x")
        .Property<&GObject::y>("y")
        .Property<&GObject::width>("width")
        .Property<&GObject::height>("height")
        .Property<&GObject::visible, &GObject::SetVisible>("visible")
        .Property<&GObject::parent>("parent")
        .Property<&GObject::onClick>("onClick")
        .Method<&GObject::SetXY>("SetXY")
        .Method<&GObject::SetSize>("SetSize")
        .Method<&GObject::Center>("Center")
        .Method<&GObject::MakeFullScreen>("MakeFullScreen")
        .Method<&GObject::PerformClick>("PerformClick")
        .Method<&GObject::Dispose>("Dispose");
    lua.Class<GGraph, GObject>("GGraph").Property<&GGraph::isRect>("isRect");
    lua.Class<GTextField, GObject>("GTextField").Property<&GTextField::text, &GTextField::SetText>("text");
    lua.Class<GButton, GObject>("GButton").Property<&GButton::title, &GButton::SetTitle>("title");
    lua.Class<GProgressBar, GObject>("GProgressBar")
        .Property<&GProgressBar::value, &GProgressBar::SetValue>("value")
        .Property<&GProgressBar::max, &GProgressBar::SetMax>("max");
    lua.Class<GLoader, GObject>("GLoader")
        .Property<&GLoader::url, &GLoader::SetUrl>("url")
        .Property<&GLoader::texture>("texture")
        .Property<&GLoader::errorState>("errorState");
    lua.Class<GComponent, GObject>("GComponent")
        .Property<&GComponent::children>("children")
        .Method<GetChildNamed>("GetChild")
        .Method<&GComponent::AddChild>("AddChild")
        .Method<&GComponent::GetController>("GetController")
        .Method<&GComponent::GetTransition>("GetTransition")
        .Method<&GComponent::FindShownButton>("FindShownButton");
    lua.Class<GList, GComponent>("GList")
        .Property<&GList::defaultItem, &GList::SetDefaultItem>("defaultItem")
        .Property<&GList::itemRenderer, &GList::SetItemRenderer>("itemRenderer")
        .Property<&GList::itemProvider, &GList::SetItemProvider>("itemProvider")
        .Property<&GList::numItems, &GList::SetNumItems>("numItems")
        .Property<&GList::onClickItem>("onClickItem")
        .Method<&GList::AddItemFromPool>("AddItemFromPool")
        .Method<&GList::RemoveChildrenToPool>("RemoveChildrenToPool")
        .Method<&GList::ClickItem>("ClickItem");
    lua.Class<GTreeNode>("GTreeNode")
        .Constructor<void(), void(bool)>()
        .Property<&GTreeNode::isFolder>("isFolder")
        .Property<&GTreeNode::data, &GTreeNode::SetData>("data")
        .Property<&GTreeNode::parent>("parent")
        .Property<&GTreeNode::cell>("cell")
        .Property<&GTreeNode::level>("level")
        .Property<&GTreeNode::expanded, &GTreeNode::SetExpanded>("expanded")
        .Property<&GTreeNode::numChildren>("numChildren")
        .Method<&GTreeNode::GetChildAt>("GetChildAt")
        .Method<&GTreeNode::AddChild>("AddChild")
        .Method<&GTreeNode::RemoveChild>("RemoveChild");
    lua.Class<GTree, GList>("GTree")
        .Property<&GTree::rootNode>("rootNode")
        .Field<&GTree::treeNodeCreateCell>("treeNodeCreateCell")
        .Field<&GTree::treeNodeRender>("treeNodeRender")
        .Field<&GTree::treeNodeWillExpand>("treeNodeWillExpand");
    lua.Class<GRoot, GComponent>("GRoot")
        .Enum<ScreenMatchMode>("ScreenMatchMode")
        .Static<&GRoot::inst>("inst")
        .StaticProperty<&GRoot::contentScaleFactor>("contentScaleFactor")
        .Method<&GRoot::SetContentScaleFactor>("SetContentScaleFactor");
    lua.Class<Stage, Runtime::Component>("Stage").Static<&Stage::inst>("inst").Property<&Stage::scale>("scale");

    lua.Class<Transition>("Transition")
        .Property<&Transition::name>("name")
        .Property<&Transition::playing>("playing")
        .Property<&Transition::totalDuration>("totalDuration")
        .Method<PlayOnce, PlayThen, PlayTimes>("Play")
        .Method<StopPlain, StopWith>("Stop")
        .Method<&Transition::SetHook>("SetHook")
        .Method<&Transition::ClearHooks>("ClearHooks");
    lua.Class<UIPackage>("UIPackage")
        .Static<AddPackagePath>("AddPackage")
        .Static<&UIPackage::GetByName>("GetByName")
        .Static<&UIPackage::RemovePackage>("RemovePackage")
        .Static<&UIPackage::GetItemURL>("GetItemURL")
        .Static<&UIPackage::CreateObject>("CreateObject")
        .Static<&UIPackage::CreateObjectFromURL>("CreateObjectFromURL")
        .Property<&UIPackage::name>("name");

    lua.Class<TweenValue>("TweenValue")
        .Field<&TweenValue::x>("x")
        .Field<&TweenValue::y>("y")
        .Field<&TweenValue::z>("z")
        .Field<&TweenValue::w>("w")
        .Field<&TweenValue::d>("d");
    lua.Class<GTweener>("GTweener")
        .Property<&GTweener::value>("value")
        .Property<&GTweener::startValue>("startValue")
        .Property<&GTweener::endValue>("endValue")
        .Property<&GTweener::duration>("duration")
        .Property<&GTweener::delay>("delay")
        .Property<&GTweener::normalizedTime>("normalizedTime")
        .Property<&GTweener::completed>("completed")
        .Property<&GTweener::target>("target")
        .Method<&GTweener::SetDelay>("SetDelay")
        .Method<&GTweener::SetTarget>("SetTarget")
        .Method<&GTweener::OnStart>("OnStart")
        .Method<&GTweener::OnUpdate>("OnUpdate")
        .Method<&GTweener::OnComplete>("OnComplete")
        .Method<KillPlain, KillWith>("Kill");
    lua.StaticClass<GTween>("GTween")
        .Static<&GTween::To>("To")
        .Static<KillTarget, KillTargetWith>("Kill")
        .Static<&GTween::IsTweening>("IsTweening");

    // The kit's types that no part of the game works with.
    for (const char* type :
         {"EventDispatcher", "InputEvent", "DisplayObject",  "Container",       "GGroup",      "GImage",
          "GMovieClip",      "TextFormat", "GRichTextField", "GTextInput",      "GLabel",      "GComboBox",
          "GSlider",         "PopupMenu",  "ScrollPane",     "Window",          "GObjectPool", "Relations",
          "RelationType",    "Timers",     "EaseType",       "DynamicFont",     "FontManager", "LuaUIHelper",
          "GLuaComponent",   "GLuaLabel",  "GLuaButton",     "GLuaProgressBar", "GLuaSlider",  "GLuaComboBox",
          "LuaWindow",       "GoWrapper",  "GLoader3D"})
        lua.Unsupported(type);
}

} // namespace Bindings
