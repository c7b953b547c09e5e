#pragma once

#include "runtime/types/TypeRegistry.h"
#include "vantor/systems/LoadableSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor
{

/// The registered classes that are loadable systems, so that a system named in scene data can be told from any other
/// class.
class LoadableSystemTypes
{
public:
    /// Registers the class with the type registry and notes it as a loadable system.
    template <class T, class... Bases>
    static Runtime::TypeInfo& Register(std::string module = "Vantor")
    {
        static_assert(std::is_base_of_v<ILoadableSystem, T>, "Only loadable systems go here");
        auto& info = Runtime::TypeRegistry::Instance().Register<T, Bases...>(std::move(module));
        // The scene-data field of the systems with explicit dependencies, which their template base cannot describe.
        if constexpr (requires { &T::namedDependencies; })
            if (!info.FindField("namedDependencies"))
                info.fields.push_back({"namedDependencies",
                                       [](Base::Object& object, const boost::json::value& json) {
                                           dynamic_cast<T&>(object).namedDependencies =
                                               Runtime::FromJson<std::vector<std::optional<std::string>>>(json);
                                       },
                                       [](const Base::Object& object) {
                                           return Runtime::ToJson(dynamic_cast<const T&>(object).namedDependencies);
                                       }});
        if constexpr (requires { &T::referencedDependencyNames; })
            if (!info.FindField("referencedDependencies"))
                info.fields.push_back(
                    {"referencedDependencies",
                     [](Base::Object& object, const boost::json::value& json) {
                         dynamic_cast<T&>(object).referencedDependencyNames = T::ReadReferencedDependencyNames(json);
                     },
                     [](const Base::Object& object) {
                         boost::json::array names;
                         for (const auto& name : dynamic_cast<const T&>(object).referencedDependencyNames)
                             names.push_back(boost::json::object{{"object", name.object}, {"class", name.className}});
                         return boost::json::value(std::move(names));
                     }});
        Add(info);
        return info;
    }
    static void Add(const Runtime::TypeInfo& type);
    static bool Contains(const Runtime::TypeInfo& type);
    /// Any registered class by its full name ("Vantor.AssetLoader"), letters compared without regard to case.
    static const Runtime::TypeInfo* FindClass(std::string_view fullName);
};

} // namespace Vantor
