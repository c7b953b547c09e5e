/*
 * Gives access to a scene object's placement through a weak link, and stores no placement of its
 * own. Local values are read and written straight in the object's Transform, while world values
 * are asked of the object. Euler angles are only a view: setters turn them into a quaternion with
 * FromEuler, getters work them out again with ToEuler, so the angles read may differ from those
 * set. Tree calls go to the object and hand back the handles of the objects found.
 */
#include "runtime/scene/TransformHandle.h"

#include "base/Errors.h"
#include "runtime/scene/SceneObject.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace Runtime
{

std::shared_ptr<TransformHandle> SceneObject::TransformObject()
{
    // The object owns its handle and the handle points back weakly, so the two do not keep each
    // other alive.
    if (!m_transformObject)
        m_transformObject = std::make_shared<TransformHandle>(*this);
    return m_transformObject;
}

TransformHandle::TransformHandle(SceneObject& object) : m_object(&object) {}

glm::vec3 TransformHandle::Position() const
{
    return m_object->Position();
}

void TransformHandle::SetPosition(const glm::vec3& position)
{
    m_object->SetPosition(position);
}

glm::vec3 TransformHandle::LocalPosition() const
{
    return m_object->GetTransform().localPosition;
}

void TransformHandle::SetLocalPosition(const glm::vec3& position)
{
    m_object->GetTransform().localPosition = position;
}

glm::quat TransformHandle::Rotation() const
{
    return m_object->Rotation();
}

void TransformHandle::SetRotation(const glm::quat& rotation)
{
    SceneObject& object = *m_object;
    const glm::quat normalised = glm::normalize(rotation);
    // Only the local rotation is stored, so the parent's world rotation is taken off first. Under
    // a parent turned 90 degrees about y, a world turn of 120 about y is stored as 30.
    object.GetTransform().localRotation =
        object.Parent() ? glm::inverse(object.Parent()->Rotation()) * normalised : normalised;
}

glm::quat TransformHandle::LocalRotation() const
{
    return m_object->GetTransform().localRotation;
}

void TransformHandle::SetLocalRotation(const glm::quat& rotation)
{
    // ToEuler's formulas hold only for unit quaternions, so the length is brought to 1 before
    // storing.
    m_object->GetTransform().localRotation = glm::normalize(rotation);
}

glm::vec3 TransformHandle::EulerAngles() const
{
    return ToEuler(Rotation());
}

void TransformHandle::SetEulerAngles(const glm::vec3& angles)
{
    SetRotation(FromEuler(angles));
}

glm::vec3 TransformHandle::LocalEulerAngles() const
{
    return ToEuler(LocalRotation());
}

void TransformHandle::SetLocalEulerAngles(const glm::vec3& angles)
{
    SetLocalRotation(FromEuler(angles));
}

glm::vec3 TransformHandle::LocalScale() const
{
    return m_object->GetTransform().localScale;
}

void TransformHandle::SetLocalScale(const glm::vec3& scale)
{
    m_object->GetTransform().localScale = scale;
}

glm::vec3 TransformHandle::LossyScale() const
{
    return m_object->LossyScale();
}

glm::vec3 TransformHandle::Forward() const
{
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 TransformHandle::Up() const
{
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 TransformHandle::Right() const
{
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

std::shared_ptr<TransformHandle> TransformHandle::Parent() const
{
    SceneObject* parent = m_object->Parent();
    return parent ? parent->TransformObject() : nullptr;
}

void TransformHandle::SetParent(TransformHandle* parent)
{
    // Taking the parent's object raises if that object is destroyed, before anything has moved.
    m_object->SetParent(parent ? &parent->Object() : nullptr);
}

int TransformHandle::ChildCount() const
{
    int count = 0;
    // Destroyed children stay in the list until the world flushes them, so only living ones count,
    // as in GetChild.
    for (const auto& child : m_object->Children())
        count += child->IsAlive() ? 1 : 0;
    return count;
}

std::shared_ptr<TransformHandle> TransformHandle::GetChild(int index) const
{
    int at = 0;
    // The counter moves only on living children: with A, a destroyed B and C, index 1 gives C. A
    // negative index matches none and ends in the error.
    for (const auto& child : m_object->Children())
        if (child->IsAlive() && at++ == index)
            return child->TransformObject();
    throw Base::ArgumentError("The transform has no child " + std::to_string(index));
}

std::shared_ptr<TransformHandle> TransformHandle::Find(std::string_view path) const
{
    SceneObject* child = m_object->FindChild(path);
    return child ? child->TransformObject() : nullptr;
}

glm::quat TransformHandle::FromEuler(const glm::vec3& degrees)
{
    const glm::vec3 radians = glm::radians(degrees);
    // The rightmost factor acts first, which gives the order z, x, y. Changing the order here
    // breaks ToEuler, which undoes exactly this product.
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

glm::vec3 TransformHandle::ToEuler(const glm::quat& rotation)
{
    const glm::quat& q = rotation;
    // The inverse of y * x * z, read from the rotation matrix: sin x is -m12, and m02 and m22 carry cos x with y, m10
    // and m11 cos x with z. Taking x from atan2 keeps it exact near the poles, where asin loses its digits.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float cosX = std::sqrt(m02 * m02 + m22 * m22);
    // As cosX is never negative, x stays within -90 to 90. Angles set as (100, 0, 0) therefore
    // read back as (80, 180, 180), which is the same rotation.
    const float x = std::atan2(-m12, cosX);
    float y;
    float z;
    // Below this bound the terms that carry y and z are nearly zero, and their atan2 would be
    // mostly rounding noise.
    if (cosX > 1e-4f)
    {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    }
    else
    {
        // Looking straight up or down, y and z turn about the same axis: all of it goes to y.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        // With x at 90 this gives y - z, so (90, 50, 20) reads back as (90, 30, 0); with x at -90
        // it gives y + z.
        y = std::atan2(-m20, m00);
        z = 0.0f;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    // Brings negative angles up by a full turn, so -90 reads as 270. A tiny negative angle can
    // round to 360 itself.
    for (int axis = 0; axis < 3; ++axis)
        if (degrees[axis] < 0.0f)
            degrees[axis] += 360.0f;
    return degrees;
}

} // namespace Runtime
