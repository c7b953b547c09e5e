/*
 * Answers calls to Java classes from two process-wide registries, one of constructors by class
 * name and one of static methods by class and method name. Registering works on any platform,
 * while `NewObject`, `CallStaticObject` and `CurrentActivity` first pass `RequireAndroid`. The
 * activity and its telephony service are built in and read their answers from the current
 * `Application` at the time of the call.
 */
#include "runtime/device/AndroidBridge.h"

#include "runtime/Application.h"

#include <map>

namespace Runtime::Android
{

namespace
{

// The map is a local static, built on first use, so that a registration made during static
// initialisation finds it ready. `std::less<>` lets a `string_view` be looked up without a copy.
std::map<std::string, Constructor, std::less<>>& Classes()
{
    static std::map<std::string, Constructor, std::less<>> classes;
    return classes;
}

std::map<std::pair<std::string, std::string>, StaticMethod, std::less<>>& StaticMethods()
{
    static std::map<std::pair<std::string, std::string>, StaticMethod, std::less<>> methods;
    return methods;
}

// With no application at all the platform is unknown, which counts as not being Android; the
// existence test must come before `Current`.
void RequireAndroid()
{
    if (!Application::Exists() || Application::Current().Platform() != PlatformKind::Android)
        throw Base::NotSupportedError("The Android runtime is only present on Android");
}

class Telephony : public JavaObject
{
public:
    Base::Value Call(std::string_view method, const Base::ValueList&) override
    {
        if (method == "getNetworkOperatorName")
            return Application::Current().Device().networkOperatorName;
        throw Base::NotSupportedError("TelephonyManager has no method " + std::string(method));
    }
};

class Activity : public JavaObject
{
public:
    Base::Value Call(std::string_view method, const Base::ValueList& arguments) override
    {
        if (method == "getPackageName")
            return Application::Current().Settings().identifier;
        if (method == "getSystemService")
        {
            // Any other service name, or another number of arguments, gives an empty value and no
            // error, unlike an unknown method.
            if (arguments.size() == 1 && arguments[0].ToString() == "phone")
                return std::shared_ptr<Base::Object>(std::make_shared<Telephony>());
            return {};
        }
        throw Base::NotSupportedError("The activity has no method " + std::string(method));
    }
};

} // namespace

void RegisterClass(std::string className, Constructor constructor)
{
    // Assigning through `[]` makes a later registration replace an earlier one; `emplace` would
    // keep the first.
    Classes()[std::move(className)] = std::move(constructor);
}

std::shared_ptr<JavaObject> NewObject(std::string_view className, const Base::ValueList& arguments)
{
    RequireAndroid();
    const auto found = Classes().find(className);
    if (found == Classes().end())
        throw Base::NotSupportedError("No Android class named " + std::string(className));
    return found->second(arguments);
}

void RegisterStaticMethod(std::string className, std::string method, StaticMethod call)
{
    StaticMethods()[{std::move(className), std::move(method)}] = std::move(call);
}

std::shared_ptr<JavaObject> CallStaticObject(std::string_view className, std::string_view method,
                                             const Base::ValueList& arguments)
{
    RequireAndroid();
    // The key is a pair of strings, so both views are copied into strings for the lookup.
    const auto found = StaticMethods().find(std::pair{std::string(className), std::string(method)});
    if (found == StaticMethods().end())
        throw Base::NotSupportedError("No static method " + std::string(method) + " of the Android class " +
                                      std::string(className));
    // Called outside the `try`, so an error raised by the registered method itself reaches the
    // caller unchanged.
    const Base::Value result = found->second(arguments);
    std::shared_ptr<JavaObject> object;
    // A failed cast leaves `object` null, so a result of the wrong type and an empty one end in
    // the same `NotSupportedError` below.
    try
    {
        object = result.AsObject<JavaObject>();
    }
    catch (const Base::CastError&)
    {}
    if (!object)
        throw Base::NotSupportedError(std::string(className) + "." + std::string(method) + " gave no object");
    return object;
}

std::shared_ptr<JavaObject> CurrentActivity()
{
    RequireAndroid();
    // Each call makes a new activity. It holds no fields, so two of them answer alike, but their
    // pointers differ.
    return std::make_shared<Activity>();
}

} // namespace Runtime::Android
