#pragma once

#include "base/Object.h"
#include "base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Runtime::Android
{

/// An object of the Android runtime, as the client reaches it: calls by method name with plain values. This headless
/// runtime has no Java; the classes that a run may reach are stand-ins registered by name.
class JavaObject : public Base::Object
{
public:
    /// Raises `NotSupportedError` for a method the object does not have.
    virtual Base::Value Call(std::string_view method, const Base::ValueList& arguments) = 0;
};

using Constructor = std::function<std::shared_ptr<JavaObject>(const Base::ValueList& arguments)>;
using StaticMethod = std::function<Base::Value(const Base::ValueList& arguments)>;

/// Registers the stand-in of a Java class ("com.example.Bridge"); a second registration replaces the first.
void RegisterClass(std::string className, Constructor constructor);
/// A new object of a registered class. Raises `NotSupportedError` off Android or for a class nobody registered, as
/// a missing class would fail on a device.
std::shared_ptr<JavaObject> NewObject(std::string_view className, const Base::ValueList& arguments = {});
/// Registers a static method of a stand-in class ("getInstance" of a singleton); a second registration replaces the
/// first.
void RegisterStaticMethod(std::string className, std::string method, StaticMethod call);
/// A static call on a class whose result is an object, as a singleton's "getInstance" gives it. Raises
/// `NotSupportedError` off Android, for a class or method nobody registered, or when the result is no Java object.
std::shared_ptr<JavaObject> CallStaticObject(std::string_view className, std::string_view method,
                                             const Base::ValueList& arguments = {});
/// The running activity. Its "getSystemService" answers "phone" with the telephony service, whose
/// "getNetworkOperatorName" gives the device's operator; "getPackageName" gives the application's identifier. Raises
/// `NotSupportedError` off Android.
std::shared_ptr<JavaObject> CurrentActivity();

} // namespace Runtime::Android
