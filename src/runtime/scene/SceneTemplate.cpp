#include "runtime/scene/SceneTemplate.h"

#include "base/Errors.h"
#include "runtime/scene/SceneData.h"

namespace Runtime
{

SceneTemplate::SceneTemplate(boost::json::value object) : m_object(std::move(object))
{
    const auto* fields = m_object.if_object();
    const auto* name = fields ? fields->if_contains("name") : nullptr;
    if (!name || !name->is_string())
        throw Base::FormatError("a template is an object with a \"name\" text");
    m_name = std::string(name->get_string());
}

std::shared_ptr<SceneObject> SceneTemplate::Instantiate(World& world, SceneObject* parent) const
{
    if (IsNone())
        throw Base::InvalidStateError("There is no template to copy");
    // Named before it is built, so that its components see the copy's name from their creation hook on.
    boost::json::value copy = m_object;
    copy.as_object()["name"] = m_name + "(Clone)";
    return SceneData::InstantiateObject(world, copy, "template " + m_name, parent);
}

} // namespace Runtime
