#pragma once

#include "runtime/scene/SceneObject.h"
#include "runtime/types/TypeRegistry.h"

#include <boost/json/value.hpp>

#include <memory>
#include <string>

namespace Runtime
{

class World;

/// A template: one scene object, with its components and children, in the form of scene data, from which copies are
/// made. A copy is named after the template with "(Clone)" appended. A template field is none unless the scene data
/// gives one.
class SceneTemplate
{
public:
    SceneTemplate() = default;
    /// Raises `FormatError` unless `object` is an object with a "name" text.
    explicit SceneTemplate(boost::json::value object);

    bool IsNone() const { return m_object.is_null(); }
    /// The template's name; empty for none.
    const std::string& Name() const { return m_name; }
    const boost::json::value& Data() const { return m_object; }

    /// A new copy at the roots, or under `parent`. Raises `InvalidStateError` for none, and what scene data raises.
    std::shared_ptr<SceneObject> Instantiate(World& world, SceneObject* parent = nullptr) const;

    /// The field of a registered class that holds a template, for `TypeInfo::fields`: null in scene data is none.
    template <class T>
    static FieldInfo Field(std::string name, SceneTemplate T::*member)
    {
        return {std::move(name),
                [member](Base::Object& object, const boost::json::value& json) {
                    dynamic_cast<T&>(object).*member = json.is_null() ? SceneTemplate() : SceneTemplate(json);
                },
                [member](const Base::Object& object) { return (dynamic_cast<const T&>(object).*member).m_object; }};
    }

private:
    boost::json::value m_object;
    std::string m_name;
};

} // namespace Runtime
