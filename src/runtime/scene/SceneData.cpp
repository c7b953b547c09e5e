/*
 * Turns JSON scene data into object trees in two phases: everything is built inactive, then woken.
 * Both entry points hand their JSON to a Builder, which recurses through the children, attaches
 * components with their fields already set, and remembers each top object with the activity it
 * asked for. If building raises, a scope guard discards those top objects and the error reaches
 * the caller; otherwise Wake activates them in file order.
 */
#include "runtime/scene/SceneData.h"

#include "base/ScopeExit.h"
#include "runtime/scene/World.h"
#include "runtime/types/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>

namespace Runtime
{

namespace
{

class Builder
{
public:
    Builder(World& world, std::string_view source) : m_world(world), m_source(source) {}

    // Builds one object and, by recursion, its subtree. `place` grows with each level, so an error
    // deep down names a path such as objects[0].children[2].components[0].
    std::shared_ptr<SceneObject> Object(const boost::json::value& json, const std::string& place, SceneObject* parent)
    {
        const auto* object = json.if_object();
        if (!object)
            Fail(place, "an object expected");
        const auto* name = object->if_contains("name");
        if (!name || !name->is_string())
            Fail(place, "a \"name\" text expected");
        auto built = m_world.CreateObject(std::string(name->get_string()), parent);
        // Nothing wakes before the whole tree stands.
        const bool top = m_depth == 0;
        if (top)
        {
            // An inactive top object makes all below it inactive in the hierarchy, so neither
            // Attach nor a child's SetActive runs a hook. It is recorded at once with a
            // provisional true, so that Discard finds it even when reading "active" raises.
            built->SetActive(false);
            m_activity.emplace_back(built, true);
        }
        // A missing member means active. A top object only stores the flag for Wake, while a child
        // takes it now.
        const bool active = Read<bool>(*object, "active", place).value_or(true);
        if (top)
            m_activity.back().second = active;
        else
            built->SetActive(active);
        if (auto tag = Read<std::string>(*object, "tag", place))
            built->SetTag(*tag);
        if (auto layer = Read<int>(*object, "layer", place))
            built->SetLayer(*layer);
        auto& transform = built->GetTransform();
        if (auto position = Read<glm::vec3>(*object, "position", place))
            transform.localPosition = *position;
        // The data holds Euler angles in degrees and glm takes radians: [0,90,0] becomes a quarter
        // turn about y, with w and y near 0.707.
        if (auto rotation = Read<glm::vec3>(*object, "rotation", place))
            transform.localRotation = glm::quat(glm::radians(*rotation));
        if (auto scale = Read<glm::vec3>(*object, "scale", place))
            transform.localScale = *scale;

        // A misspelt member fails here instead of being ignored, so a newly supported member must
        // be added to this condition too.
        for (const auto& [key, _] : *object)
            if (key != "name" && key != "active" && key != "tag" && key != "layer" && key != "position" &&
                key != "rotation" && key != "scale" && key != "components" && key != "children")
                Fail(place, "unknown member \"" + std::string(key) + "\"");

        if (const auto* components = object->if_contains("components"))
        {
            const auto* list = components->if_array();
            if (!list)
                Fail(place + ".components", "a list expected");
            for (std::size_t i = 0; i < list->size(); ++i)
                Component(*built, (*list)[i], place + ".components[" + std::to_string(i) + "]");
        }
        if (const auto* children = object->if_contains("children"))
        {
            const auto* list = children->if_array();
            if (!list)
                Fail(place + ".children", "a list expected");
            // While the depth is above zero, Object treats what it builds as a child and leaves it
            // out of m_activity.
            ++m_depth;
            const Base::ScopeExit leave([&] { --m_depth; });
            for (std::size_t i = 0; i < list->size(); ++i)
                Object((*list)[i], place + ".children[" + std::to_string(i) + "]", built.get());
        }
        return built;
    }

    /// Half a scene is no scene: what was built goes again, before any of it woke.
    void Discard()
    {
        for (const auto& [object, _] : m_activity)
            m_world.Destroy(*object);
        m_activity.clear();
    }

    // Hooks of an earlier object may destroy a later one, hence the check that it is alive.
    // Objects that asked to be inactive are left as they are.
    void Wake()
    {
        for (const auto& [object, active] : m_activity)
            if (active && object->IsAlive())
                object->SetActive(true);
    }

private:
    void Component(SceneObject& owner, const boost::json::value& json, const std::string& place)
    {
        const auto* object = json.if_object();
        if (!object)
            Fail(place, "an object expected");
        const auto* className = object->if_contains("class");
        if (!className || !className->is_string())
            Fail(place, "a \"class\" text expected");
        const std::string name(className->get_string());
        const TypeInfo* type = nullptr;
        try
        {
            // An error from the lookup is raised again with the source and place added.
            type = TypeRegistry::Instance().Find(name);
        }
        catch (const Base::Error& error)
        {
            Fail(place, error.what());
        }
        if (!type || !type->create)
            Fail(place, "unknown component class \"" + name + "\"");
        // The type is qualified because inside Builder the plain name Component means this method.
        auto created = std::dynamic_pointer_cast<Runtime::Component>(type->create());
        if (!created)
            Fail(place, "\"" + name + "\" is not a component");
        for (const auto& [key, value] : *object)
        {
            if (key == "class")
                continue;
            const FieldInfo* field = type->FindField(key);
            if (!field)
                Fail(place, "unknown field \"" + std::string(key) + "\" of " + name);
            try
            {
                field->set(*created, value);
            }
            catch (const Base::Error& error)
            {
                Fail(place, name + "." + std::string(key) + ": " + error.what());
            }
        }
        // Attached last, so the component has its fields before the world registers it; if a field
        // raises, it is released without ever having had an owner.
        owner.Attach(created);
    }

    template <class T>
    std::optional<T> Read(const boost::json::object& object, const char* key, const std::string& place)
    {
        const auto* member = object.if_contains(key);
        if (!member)
            return std::nullopt;
        try
        {
            return FromJson<T>(*member);
        }
        catch (const Base::Error& error)
        {
            Fail(place, std::string(key) + ": " + error.what());
        }
    }

    // Being [[noreturn]], it lets callers such as Read end in a catch block without returning a
    // value.
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const
    {
        throw Base::FormatError(std::string(m_source) + ": " + place + ": " + what);
    }

    World& m_world;
    // A view, so the caller's text must outlive the builder.
    std::string_view m_source;
    std::vector<std::pair<std::shared_ptr<SceneObject>, bool>> m_activity; // the top objects and their own activity
    int m_depth = 0;
};

} // namespace

std::vector<std::shared_ptr<SceneObject>> SceneData::Instantiate(World& world, const boost::json::value& data,
                                                                 std::string_view source, SceneObject* parent)
{
    const auto* root = data.if_object();
    const auto* objects = root ? root->if_contains("objects") : nullptr;
    if (!objects || !objects->is_array())
        throw Base::FormatError(std::string(source) + ": an object with an \"objects\" list expected");
    Builder builder(world, source);
    bool complete = false;
    // Declared after the builder, so on an error it runs while the builder and its m_activity
    // still exist.
    const Base::ScopeExit discard([&] {
        if (!complete)
            builder.Discard();
    });
    std::vector<std::shared_ptr<SceneObject>> built;
    const auto& list = objects->get_array();
    for (std::size_t i = 0; i < list.size(); ++i)
        built.push_back(builder.Object(list[i], "objects[" + std::to_string(i) + "]", parent));
    // Set before Wake: once building has succeeded, the guard no longer discards anything.
    complete = true;
    builder.Wake();
    return built;
}

std::shared_ptr<SceneObject> SceneData::InstantiateObject(World& world, const boost::json::value& object,
                                                          std::string_view source, SceneObject* parent)
{
    Builder builder(world, source);
    bool complete = false;
    const Base::ScopeExit discard([&] {
        if (!complete)
            builder.Discard();
    });
    auto built = builder.Object(object, "object", parent);
    complete = true;
    builder.Wake();
    return built;
}

} // namespace Runtime
