#pragma once

#include "base/Object.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Runtime
{

class TransformHandle;
class World;

/// Where an object stands, relative to its parent.
struct Transform
{
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

/// A named node of the scene tree that carries components. Created by the world (`World::CreateObject`), destroyed
/// through it; it reads as none from the moment `World::Destroy` was called, and its components' destruction hooks run
/// at the end of that frame.
class SceneObject : public Base::Object
{
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    /// The scene that the object belongs to, by name.
    const std::string& Scene() const { return m_scene; }

    World& GetWorld() const { return m_world; }

    bool ActiveSelf() const { return m_active; }
    bool ActiveInHierarchy() const;
    /// Calls `OnEnable` or `OnDisable` on the components whose state changes, children included.
    void SetActive(bool active);

    // The tree.
    SceneObject* Parent() const { return m_parent; }
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return m_children; }
    /// Moves the object under `parent`, or to the roots of its scene with none. Keeps the local transform.
    void SetParent(SceneObject* parent);
    /// The first child of that name, or a path of names joined by '/'.
    SceneObject* FindChild(std::string_view path) const;
    /// The place among the parent's children (or the world's roots), which is also the order of layouts and drawing.
    int SiblingIndex() const;
    /// Moves the object to that place among its parent's children, held within their count. Raises
    /// `NotSupportedError` for a root.
    void SetSiblingIndex(int index);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    /// The transform as an object of its own, for whoever holds "a transform": made on first use, the same after.
    std::shared_ptr<TransformHandle> TransformObject();

    // Components.
    /// Adds a component. `configure` runs before its creation hook, as scene data does.
    template <class T, class Configure>
    std::shared_ptr<T> AddComponent(Configure configure)
    {
        auto component = std::make_shared<T>();
        configure(*component);
        Attach(component);
        return component;
    }
    template <class T>
    std::shared_ptr<T> AddComponent()
    {
        return AddComponent<T>([](T&) {});
    }
    /// Adds a component made elsewhere (by the type registry): `configure` has run already.
    void Attach(const std::shared_ptr<Component>& component);

    template <class T>
    std::shared_ptr<T> GetComponent() const
    {
        for (const auto& component : m_components)
            if (auto typed = std::dynamic_pointer_cast<T>(component); typed && typed->IsAlive())
                return typed;
        return nullptr;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetComponents() const
    {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& component : m_components)
            if (auto typed = std::dynamic_pointer_cast<T>(component); typed && typed->IsAlive())
                found.push_back(std::move(typed));
        return found;
    }
    template <class T>
    std::shared_ptr<T> GetComponentInChildren() const
    {
        if (auto own = GetComponent<T>())
            return own;
        for (const auto& child : m_children)
            if (auto found = child->IsAlive() ? child->GetComponentInChildren<T>() : nullptr)
                return found;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }

    /// Hands a named message to every live component that has that method; false when none has.
    bool SendMessage(std::string_view method, std::string_view text);

private:
    friend class World;
    friend class Component;

    void MarkDead() { SetAlive(false); }
    void Detach(Component& component);
    void ChangeActivity(bool wasActive);

    World& m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::string m_scene;
    int m_layer = 0;
    bool m_active = true;
    bool m_dying = false; // destroyed, and its hooks have not run yet
    SceneObject* m_parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    Transform m_transform;
    std::shared_ptr<TransformHandle> m_transformObject;
};

} // namespace Runtime
