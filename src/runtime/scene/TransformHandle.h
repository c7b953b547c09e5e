#pragma once

#include "base/Object.h"
#include "runtime/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string_view>

namespace Runtime
{

class SceneObject;

/// A scene object's transform as an object of its own, as scripts and the UI kit hold "a transform". Each object has
/// one, made on first use (`SceneObject::TransformObject`). It keeps its object weakly: once the object is
/// destroyed, every member raises `InvalidStateError`.
///
/// Angles are in degrees; Euler angles turn about z, then x, then y, as the engine's do.
class TransformHandle : public Base::Object
{
public:
    explicit TransformHandle(SceneObject& object);

    SceneObject& Object() const { return *m_object; }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::vec3 LocalPosition() const;
    void SetLocalPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::quat LocalRotation() const;
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& angles);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& angles);
    glm::vec3 LocalScale() const;
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 LossyScale() const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    /// None at the roots.
    std::shared_ptr<TransformHandle> Parent() const;
    /// Moves the object under `parent`, or to the roots with none, keeping its local transform.
    void SetParent(TransformHandle* parent);
    int ChildCount() const;
    /// Raises `ArgumentError` for an index outside the children.
    std::shared_ptr<TransformHandle> GetChild(int index) const;
    /// The child of that name, or a path of names joined by '/'; none.
    std::shared_ptr<TransformHandle> Find(std::string_view path) const;

    /// Euler angles in degrees, turned about z, then x, then y.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    Ref<SceneObject> m_object;
};

} // namespace Runtime
