// What scripts see of the engine layer's core: the facade, the managers, the commands' bodies, the settings and the
// utilities.

#include "bindings/Bindings.h"
#include "bindings/Statics.h"
#include "corvane/commands/MessageBodies.h"
#include "corvane/core/Context.h"
#include "corvane/core/Debugger.h"
#include "corvane/core/Environment.h"
#include "corvane/core/Facade.h"
#include "corvane/core/FileUtil.h"
#include "corvane/core/Managers.h"
#include "corvane/core/Message.h"
#include "corvane/core/Resource.h"
#include "corvane/storage/Persistence.h"
#include "corvane/timing/Session.h"
#include "script/Class.h"

namespace Bindings
{

using namespace CorvaneEngine;

namespace
{

// The overloads that scripts tell apart by their number of arguments.
constexpr auto SendNamed = static_cast<void (Facade::*)(std::string, Base::Value)>(&Facade::SendMessageCommand);
// The cast picks one overload of SendMessageCommand, because the bare name of an overloaded
// function does not say which address to pass as a template argument. This one takes a message
// that is already built, SendNamed a string and a value.
constexpr auto SendMessage = static_cast<void (Facade::*)(IMessage&)>(&Facade::SendMessageCommand);
// Manager has the same two overloads as Facade, but a member pointer carries its class in its
// type, so the facade's constants cannot serve for the manager's binding.
constexpr auto ManagerSendNamed =
    static_cast<void (Manager::*)(std::string, Base::Value)>(&Manager::SendMessageCommand);
constexpr auto ManagerSendMessage = static_cast<void (Manager::*)(IMessage&)>(&Manager::SendMessageCommand);
// Scripts name a command class by its name in the type registry.
constexpr auto RegisterNamed =
    static_cast<void (Facade::*)(const std::string&, const std::string&)>(&Facade::RegisterCommand);
// Takes the same two strings as RegisterNamed, so RegisterCommand looks alike to scripts on the
// facade and on a manager.
constexpr auto ManagerRegisterNamed =
    static_cast<void (Manager::*)(const std::string&, const std::string&)>(&Manager::RegisterCommand);
// QueueNow and QueueLater are bound under the one name QueueOnMainThread: a call with an action
// alone reaches this overload, a call with an action and a number reaches the other.
constexpr auto QueueNow =
    static_cast<void (ThreadManager::*)(ThreadManager::Action)>(&ThreadManager::QueueOnMainThread);
constexpr auto QueueLater =
    static_cast<void (ThreadManager::*)(ThreadManager::Action, float)>(&ThreadManager::QueueOnMainThread);
// The empty parameter list selects the overload for a call without arguments; a call with one
// string goes to NextNamedSession.
constexpr auto NextSession = static_cast<int (*)()>(&Session::AutoIncrement);
constexpr auto NextNamedSession = static_cast<int (*)(const std::string&)>(&Session::AutoIncrement);
// Scripts have three forms of Assert: a condition alone, a condition with a value, and a condition
// with a format and its arguments. The first two are bound by address, the third through
// AssertWith.
constexpr auto Assert1 = static_cast<void (*)(bool)>(&Debugger::Assert);
constexpr auto Assert2 = static_cast<void (*)(bool, const Base::Value&)>(&Debugger::Assert);

using LogOne = void (*)(const Base::Value&);
using LogFormatted = void (*)(std::string_view, const Base::ValueList&);

// Scripts write a format's arguments after it.
template <LogFormatted Log>
void LogWith(std::string_view format, Script::FormatArguments args)
{
    // The type of the template parameter chooses the overload: in LogWith<&Debugger::LogDebug>,
    // only the LogDebug that takes a format and a list fits LogFormatted, so the binding needs no
    // cast there. Each log function also gets a wrapper of its own, with a plain signature that
    // the binder can read.
    Log(format, args.values);
}

// Does for Assert what LogWith does for the log functions. The condition is handed on and not
// tested here, so the arguments have been collected even when it holds.
void AssertWith(bool condition, std::string_view format, Script::FormatArguments args)
{
    Debugger::Assert(condition, format, args.values);
}

// One wrapper for each argument count leads to Message::Create. The parameters are taken by value
// and moved on, so the wrappers make no further copy of a name or a body.
std::shared_ptr<Message> CreateMessage1(std::string name)
{
    return Message::Create(std::move(name));
}
// The second of two arguments is the body, not the type: Create("Login", 5) has the body 5. In the
// form with three arguments the type stands in the middle, so adding a type to a call moves its
// body to the third place.
std::shared_ptr<Message> CreateMessage2(std::string name, Base::Value body)
{
    return Message::Create(std::move(name), std::move(body));
}
// The type is optional, so a call with three arguments can still make a message without one.
std::shared_ptr<Message> CreateMessage3(std::string name, std::optional<std::string> type, Base::Value body)
{
    return Message::Create(std::move(name), std::move(type), std::move(body));
}
// A message has no text form: scripts have always read nil here.
std::optional<std::string> MessageToString(const Message&)
{
    // The empty optional is what scripts read as nil. Lua raises an error when nil is joined to a
    // string with "..", so a script has to test the result before it builds text from it.
    return std::nullopt;
}

// Turns the variable into a getter for StaticProperty. It is bound without a setter beside it,
// unlike the settings that pass Write as well, so scripts can read the number but not assign it.
int MaxThreads()
{
    return ThreadManager::maxThreads;
}

// The sixteen typed accessors, under the same names on the facade and on every manager.
template <class T, class Binder>
void Accessors(Binder& binder)
{
    // Here &T::DeviceManager means the member of T with that name, not the class. The word
    // "template" is needed because the binder's type depends on a template parameter: without it,
    // the "<" would be parsed as a comparison. Every entry passes a getter alone, so scripts
    // cannot put another manager in its place. A manager added to this list needs its accessor on
    // both Facade and Manager, or one of the two uses does not compile.
    binder.template Property<&T::DeviceManager>("DeviceManager")
        .template Property<&T::LogManager>("LogManager")
        .template Property<&T::LuaManager>("LuaManager")
        .template Property<&T::GuiManager>("GuiManager")
        .template Property<&T::SceneManager>("SceneManager")
        .template Property<&T::ObjectManager>("ObjectManager")
        .template Property<&T::TouchManager>("TouchManager")
        .template Property<&T::TimerManager>("TimerManager")
        .template Property<&T::ThreadManager>("ThreadManager")
        .template Property<&T::TaskManager>("TaskManager")
        .template Property<&T::NetworkManager>("NetworkManager")
        .template Property<&T::SoundManager>("SoundManager")
        .template Property<&T::SdkManager>("SdkManager")
        .template Property<&T::ResourceManager>("ResourceManager")
        .template Property<&T::DatastreamManager>("DatastreamManager")
        .template Property<&T::DatabaseManager>("DatabaseManager");
}

// Looks the manager up anew at each read of Instance, so nothing here holds on to an old one. Lock
// answers with a shared pointer, which keeps the manager alive for as long as the caller holds the
// result.
std::shared_ptr<SdkManager> SdkInstance()
{
    return SdkManager::Instance.Lock();
}

} // namespace

// The order of the declarations matters where one class is the base of another: Manager stands
// before the managers that derive from it, and its own base, Runtime::Component, must come from an
// area that BindAll runs earlier. This code only hands over names and function pointers; it calls
// none of the engine functions that it binds.
void BindCorvaneCore(Script::State& state)
{
    // BindAssets opens the same namespace for ResourceManager, so the class names given here share
    // one space with those of other areas and must differ from them.
    Script::Namespace lua(state, "CorvaneEngine");

    // The constructor and Create accept the same three argument lists, so that both read a second
    // or third argument alike. Name has no setter: for scripts, a message keeps the name that it
    // was made with, while Type and Body can change.
    lua.Class<Message>("Message")
        .Constructor<void(std::string), void(std::string, Base::Value),
                     void(std::string, std::optional<std::string>, Base::Value)>()
        .Static<&CreateMessage1, &CreateMessage2, &CreateMessage3>("Create")
        .Property<&Message::Name>("Name")
        .Property<&Message::Type, &Message::SetType>("Type")
        .Property<&Message::Body, &Message::SetBody>("Body")
        .Method<&MessageToString>("ToString");
    // These three carriers are bound with Field, straight to their data members, without accessor
    // functions in between. Unlike Message, they list no constructor.
    lua.Class<EventPair>("EventPair").Field<&EventPair::eventId>("eventId").Field<&EventPair::data>("data");
    lua.Class<NumberPair>("NumberPair").Field<&NumberPair::number>("number").Field<&NumberPair::data>("data");
    lua.Class<NetpackMessage>("NetpackMessage").Field<&NetpackMessage::fd>("fd").Field<&NetpackMessage::data>("data");

    // The binder is kept in a variable because Accessors takes it by a non-const reference, to
    // which a temporary could not bind.
    auto facade = lua.Class<Facade>("Facade");
    // SharedInstance is bound with Static because a script has no facade to call it on until this
    // function has given it one.
    facade.Static<&Facade::SharedInstance>("SharedInstance")
        .Static<&Facade::DestroyInstance>("DestroyInstance")
        .Method<&Facade::Startup>("Startup")
        .Method<&Facade::Shutdown>("Shutdown")
        .Method<&Facade::Restartup>("Restartup")
        .Method<&Facade::Update>("Update")
        .Method<&Facade::LateUpdate>("LateUpdate")
        .Method<&Facade::Dump>("Dump")
        .Method<&Facade::Collect>("Collect")
        .Method<&Facade::RemoveComponent>("RemoveComponent")
        .Method<RegisterNamed>("RegisterCommand")
        .Method<&Facade::RemoveCommand>("RemoveCommand")
        .Method<&Facade::IsCommandExists>("IsCommandExists")
        .Method<SendMessage, SendNamed>("SendMessageCommand");
    // T appears only in the body of Accessors and not in its parameters, so it has to be written
    // out; the binder's type is deduced.
    Accessors<Facade>(facade);

    // Must stay above DeviceManager and the other classes that name Manager as their base, and
    // ahead of BindAssets, whose ResourceManager does so too.
    auto manager = lua.Class<Manager, Runtime::Component>("Manager");
    manager.Property<&Manager::Facade>("Facade")
        .Method<&Manager::Initialize>("Initialize")
        .Method<&Manager::Cleanup>("Cleanup")
        .Method<&Manager::Startup>("Startup")
        .Method<&Manager::Shutdown>("Shutdown")
        .Method<&Manager::Execute>("Execute")
        .Method<&Manager::LateExecute>("LateExecute")
        .Method<&Manager::Dump>("Dump")
        .Method<&Manager::AddEvent>("AddEvent")
        .Method<&Manager::OnEventNotify>("OnEventNotify")
        .Method<ManagerRegisterNamed>("RegisterCommand")
        .Method<&Manager::RemoveCommand>("RemoveCommand")
        .Method<&Manager::IsCommandExists>("IsCommandExists")
        .Method<ManagerSendMessage, ManagerSendNamed>("SendMessageCommand");
    // With the accessors here as well, a script that holds one manager reaches the others
    // directly, without going through the facade.
    Accessors<Manager>(manager);

    lua.Class<DeviceManager, Manager>("DeviceManager")
        .Method<&DeviceManager::OpenCamera>("OpenCamera")
        .Method<&DeviceManager::OpenAlbum>("OpenAlbum");
    // Both file names have a getter alone: scripts can find the logs but cannot redirect them.
    lua.Class<LogManager, Manager>("LogManager")
        .Method<&LogManager::Open>("Open")
        .Method<&LogManager::Close>("Close")
        .Method<&LogManager::Write>("Write")
        .Property<&LogManager::ExternalCachedLogFileName>("ExternalCachedLogFileName")
        .Property<&LogManager::ExternalBackupLogFileName>("ExternalBackupLogFileName");
    // CallFunction has two forms. With a name alone it returns nothing; with a name and a list of
    // values it returns an optional list. A script that wants results must therefore pass the
    // list, even an empty one.
    lua.Class<LuaManager, Manager>("LuaManager")
        .Method<&LuaManager::ImportFrameworkPacket>("ImportFrameworkPacket")
        .Method<&LuaManager::UnloadFrameworkPacket>("UnloadFrameworkPacket")
        .Method<&LuaManager::DoRequire>("DoRequire")
        .Method<&LuaManager::DoFile>("DoFile")
        .Method<&LuaManager::DoString>("DoString")
        .Method<static_cast<void (LuaManager::*)(const std::string&)>(&LuaManager::CallFunction),
                static_cast<std::optional<Base::ValueList> (LuaManager::*)(const std::string&, const Base::ValueList&)>(
                    &LuaManager::CallFunction)>("CallFunction")
        .Method<&LuaManager::Collect>("Collect");
    // Declared without members of its own: what scripts can use on it is what Manager offers.
    lua.Class<GuiManager, Manager>("GuiManager");
    // GetAllKey, IsAnyKey and IsKey each come in a Pressed, a Released and a Touched form, so a
    // further key state would need all three. The mouse has Moved where the keys have Touched.
    lua.Class<TouchManager, Manager>("TouchManager")
        .Method<&TouchManager::MouseButtonPressed>("MouseButtonPressed")
        .Method<&TouchManager::MouseButtonMoved>("MouseButtonMoved")
        .Method<&TouchManager::MouseButtonReleased>("MouseButtonReleased")
        .Method<&TouchManager::GetMouseClickedCoordinateAxis>("GetMouseClickedCoordinateAxis")
        .Method<&TouchManager::IsMousePressed>("IsMousePressed")
        .Method<&TouchManager::IsMouseMoved>("IsMouseMoved")
        .Method<&TouchManager::IsMouseReleased>("IsMouseReleased")
        .Method<&TouchManager::IsMouseInputed>("IsMouseInputed")
        .Method<&TouchManager::KeyboardButtonPressed>("KeyboardButtonPressed")
        .Method<&TouchManager::KeyboardButtonReleased>("KeyboardButtonReleased")
        .Method<&TouchManager::KeyboardButtonTouched>("KeyboardButtonTouched")
        .Method<&TouchManager::GetAllKeyPressed>("GetAllKeyPressed")
        .Method<&TouchManager::GetAllKeyReleased>("GetAllKeyReleased")
        .Method<&TouchManager::GetAllKeyTouched>("GetAllKeyTouched")
        .Method<&TouchManager::IsAnyKeyPressed>("IsAnyKeyPressed")
        .Method<&TouchManager::IsAnyKeyReleased>("IsAnyKeyReleased")
        .Method<&TouchManager::IsAnyKeyTouched>("IsAnyKeyTouched")
        .Method<&TouchManager::IsAnyKeyInputed>("IsAnyKeyInputed")
        .Method<&TouchManager::IsKeyPressed>("IsKeyPressed")
        .Method<&TouchManager::IsKeyReleased>("IsKeyReleased")
        .Method<&TouchManager::IsKeyTouched>("IsKeyTouched")
        .Method<&TouchManager::CleanupAllInputMouseButton>("CleanupAllInputMouseButton")
        .Method<&TouchManager::CleanupAllInputKeyButton>("CleanupAllInputKeyButton");
    // The four clock values are properties with a getter alone, so scripts read them without a
    // call and cannot set them.
    lua.Class<TimerManager, Manager>("TimerManager")
        .Method<&TimerManager::Schedule>("Schedule")
        .Method<&TimerManager::Unschedule>("Unschedule")
        .Method<&TimerManager::UnscheduleAll>("UnscheduleAll")
        .Property<&TimerManager::DeltaTime>("DeltaTime")
        .Property<&TimerManager::RealtimeSinceStartup>("RealtimeSinceStartup")
        .Property<&TimerManager::FrameCount>("FrameCount")
        .Property<&TimerManager::Ticks>("Ticks");
    // What an operation hands a script to start with `DoWork`.
    lua.Class<ScriptRoutine>("ScriptRoutine");
    // `RunAsync` is not offered: its action would run Lua on a worker thread, which the interpreter does not allow.
    lua.Class<ThreadManager, Manager>("ThreadManager")
        .Method<QueueNow, QueueLater>("QueueOnMainThread")
        .Method<&ThreadManager::DoWork>("DoWork")
        .Method<&ThreadManager::DoRun>("DoRun")
        .StaticProperty<&MaxThreads>("maxThreads")
        .StaticProperty<&ThreadManager::numThreads>("numThreads");
    lua.Class<TaskManager, Manager>("TaskManager")
        .Method<&TaskManager::AddTaskHandler>("AddTaskHandler")
        .Method<&TaskManager::RemoveTaskHandler>("RemoveTaskHandler");
    // NetworkManager is bound with the rest of the connection, in NetworkBindings.cpp.
    // SoundManager is bound with the audio, in SoundBindings.cpp.
    lua.Class<SdkManager, Manager>("SdkManager")
        .StaticProperty<&SdkInstance>("Instance")
        .StaticProperty<&Read<SdkManager::SDK_CALL_BACK_OBJ_NAME>, &Write<SdkManager::SDK_CALL_BACK_OBJ_NAME>>(
            "SDK_CALL_BACK_OBJ_NAME");
    lua.Class<DatastreamManager, Manager>("DatastreamManager");
    // The type of a value is chosen by the method's name, as in SetInt and SetFloat, and not from
    // the Lua value: a number alone does not tell which of the two is meant.
    lua.Class<DatabaseManager, Manager>("DatabaseManager")
        .Method<&DatabaseManager::GetInt>("GetInt")
        .Method<&DatabaseManager::GetFloat>("GetFloat")
        .Method<&DatabaseManager::GetString>("GetString")
        .Method<&DatabaseManager::SetInt>("SetInt")
        .Method<&DatabaseManager::SetFloat>("SetFloat")
        .Method<&DatabaseManager::SetString>("SetString")
        .Method<&DatabaseManager::HasKey>("HasKey")
        .Method<&DatabaseManager::DeleteKey>("DeleteKey")
        .Method<&DatabaseManager::DeleteAll>("DeleteAll")
        .Method<&DatabaseManager::Save>("Save");
    // Not a manager, and not among the accessors of the facade: scripts get hold of it through the
    // static Instance.
    lua.Class<Persistence>("Persistence")
        .Static<&Persistence::Instance>("Instance")
        .Static<&Persistence::Destroy>("Destroy")
        .Method<&Persistence::GetString>("GetString")
        .Method<&Persistence::SetString>("SetString")
        .Method<&Persistence::Save>("Save");

    // StaticClass is used from here on for classes that scripts never hold an object of: their
    // functions, properties and enumerations all belong to the class itself.
    lua.StaticClass<Session>("Session")
        .Static<NextSession, NextNamedSession>("AutoIncrement")
        .Static<&Session::CleanupAllSession>("CleanupAllSession");

    // The fifteen switches of FIELD_NAME are written through `SetProperty` only; the rest are plain properties.
    lua.StaticClass<Environment>("Environment")
        .Enum<Environment::FIELD_NAME>("FIELD_NAME")
        .Static<&SetNamedOrNumbered<Environment>>("SetProperty")
        .Static<&Environment::SetGlobalEnv>("SetGlobalEnv")
        .Static<&Environment::GetGlobalEnv>("GetGlobalEnv")
        .Static<&Environment::CleanupGlobalEnv>("CleanupGlobalEnv")
        .StaticProperty<&Read<Environment::RESOURCE_AUTHENTICATION_URL>,
                        &Write<Environment::RESOURCE_AUTHENTICATION_URL>>("RESOURCE_AUTHENTICATION_URL")
        .StaticProperty<&Read<Environment::LOGIN_SERVER_ADDRESS>, &Write<Environment::LOGIN_SERVER_ADDRESS>>(
            "LOGIN_SERVER_ADDRESS")
        .StaticProperty<&Read<Environment::LOGIN_SERVER_PORT>, &Write<Environment::LOGIN_SERVER_PORT>>(
            "LOGIN_SERVER_PORT")
        .StaticProperty<&Read<Environment::GAME_SERVER_ADDRESS>, &Write<Environment::GAME_SERVER_ADDRESS>>(
            "GAME_SERVER_ADDRESS")
        .StaticProperty<&Read<Environment::GAME_SERVER_PORT>, &Write<Environment::GAME_SERVER_PORT>>("GAME_SERVER_PORT")
        .StaticProperty<&Read<Environment::CHANNEL_ID>, &Write<Environment::CHANNEL_ID>>("CHANNEL_ID")
        .StaticProperty<&Read<Environment::CHANNEL_GROUP_NAME>, &Write<Environment::CHANNEL_GROUP_NAME>>(
            "CHANNEL_GROUP_NAME")
        .StaticProperty<&Read<Environment::CHANNEL_PLATFORM_ID>, &Write<Environment::CHANNEL_PLATFORM_ID>>(
            "CHANNEL_PLATFORM_ID")
        .StaticProperty<&Read<Environment::CHANNEL_NAME>, &Write<Environment::CHANNEL_NAME>>("CHANNEL_NAME")
        .StaticProperty<&Read<Environment::LOCAL_VERSION>, &Write<Environment::LOCAL_VERSION>>("LOCAL_VERSION")
        .StaticProperty<&Read<Environment::APP_VERSION>, &Write<Environment::APP_VERSION>>("APP_VERSION")
        .StaticProperty<&Read<Environment::PLATFORM>, &Write<Environment::PLATFORM>>("PLATFORM")
        .StaticProperty<&Read<Environment::LuaBundlePassword>, &Write<Environment::LuaBundlePassword>>(
            "LuaBundlePassword");

    // Unlike the settings of Environment, which pair Read with Write, these have no setter, so
    // scripts cannot point the engine at other folders.
    lua.StaticClass<Resource>("Resource")
        .StaticProperty<&Resource::DATA_PATH>("DATA_PATH")
        .StaticProperty<&Resource::APPLICATION_CONTENT_PATH>("APPLICATION_CONTENT_PATH")
        .StaticProperty<&Resource::CACHE_DATA_PATH>("CACHE_DATA_PATH")
        .StaticProperty<&Resource::APPLICATION_PLAT_NAME>("APPLICATION_PLAT_NAME");

    // Each log function has two forms: a single value goes straight to Debugger, and a format
    // followed by values goes through LogWith, so LogInfo(format, 1, 2) passes on a list of 1 and
    // 2. The LogOne cast selects the overload for the single value.
    lua.StaticClass<Debugger>("Debugger")
        .Enum<Debugger::DEBUG_LEVEL>("DEBUG_LEVEL")
        .Static<static_cast<LogOne>(&Debugger::LogDebug), &LogWith<&Debugger::LogDebug>>("LogDebug")
        .Static<static_cast<LogOne>(&Debugger::LogInfo), &LogWith<&Debugger::LogInfo>>("LogInfo")
        .Static<static_cast<LogOne>(&Debugger::LogWarn), &LogWith<&Debugger::LogWarn>>("LogWarn")
        .Static<static_cast<LogOne>(&Debugger::LogError), &LogWith<&Debugger::LogError>>("LogError")
        .Static<static_cast<LogOne>(&Debugger::LogFatal), &LogWith<&Debugger::LogFatal>>("LogFatal")
        .Static<Assert1, Assert2, &AssertWith>("Assert");

    // Static functions are called with a dot, as in FileUtil.IsFileExists(path). Lua's colon would
    // put the class itself in front of the arguments.
    lua.StaticClass<FileUtil>("FileUtil")
        .Static<&FileUtil::IsFileExists>("IsFileExists")
        .Static<&FileUtil::GetFolderFiles>("GetFolderFiles")
        .Static<&FileUtil::SafeDeleteFile>("SafeDeleteFile")
        .Static<&FileUtil::SafeCreateFileDirectory>("SafeCreateFileDirectory")
        .Static<&FileUtil::SafeCopyFile>("SafeCopyFile")
        .Static<&FileUtil::SafeMoveFile>("SafeMoveFile")
        .Static<&FileUtil::SafeWriteAllText>("SafeWriteAllText");

    // These are bound with Static, so a script has to call them, CurrentLanguage included, whereas
    // the paths of Resource are properties and are read without parentheses.
    lua.StaticClass<Context>("Context")
        .Static<&Context::CurrentLanguage>("CurrentLanguage")
        .Static<&Context::GetDeviceModel>("GetDeviceModel")
        .Static<&Context::GetDeviceName>("GetDeviceName")
        .Static<&Context::GetDeviceUniqueIdentifier>("GetDeviceUniqueIdentifier");
}

} // namespace Bindings
