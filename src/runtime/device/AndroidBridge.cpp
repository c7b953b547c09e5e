#include "runtime/device/AndroidBridge.h"

#include "runtime/Application.h"

#include <map>

namespace Runtime::Android
{

namespace
{

std::map<std::string, Constructor, std::less<>>& Classes()
{
    static std::map<std::string, Constructor, std::less<>> classes;
    return classes;
}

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

std::shared_ptr<JavaObject> CurrentActivity()
{
    RequireAndroid();
    return std::make_shared<Activity>();
}

} // namespace Runtime::Android
