/*
 * Keeps the scene tree and derives from it which component hooks run and where objects stand in
 * the world. A parent holds its children and the world holds the roots, so a move hands the shared
 * pointer from one list to another. SetActive and SetParent note the effective activity before
 * their change and pass it to ChangeActivity, which runs hooks only if that state differs
 * afterwards. Attach does the same work for a component added to an object that is already active.
 */
#include "runtime/scene/SceneObject.h"

#include "runtime/scene/World.h"

#include <algorithm>

namespace Runtime
{

SceneObject::SceneObject(World& world, std::string name) : m_world(world), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const
{
    for (const SceneObject* object = this; object; object = object->m_parent)
        if (!object->m_active || !object->IsAlive())
            return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (m_active == active)
        return;
    // Read before the flag flips. Under an inactive parent it is false before and after, so only
    // the flag changes and no hook runs.
    const bool wasActive = ActiveInHierarchy();
    m_active = active;
    ChangeActivity(wasActive);
}

void SceneObject::ChangeActivity(bool wasActive)
{
    const bool isActive = ActiveInHierarchy();
    if (wasActive == isActive)
        return;
    // Iterates over a copy, since a hook may attach or detach components; the copied shared
    // pointers also keep them alive meanwhile.
    for (const auto& component : std::vector(m_components))
    {
        if (!component->IsAlive())
            continue;
        if (isActive)
        {
            if (!component->m_awake)
            {
                component->m_awake = true;
                World::Guarded("Awake", *component, [&] { component->Awake(); });
            }
            // Checked after Awake, which may have disabled or destroyed the component. One that is
            // disabled now gets its OnEnable from a later SetEnabled.
            if (component->m_enabled && !component->m_onEnableCalled && component->IsAlive())
            {
                component->m_onEnableCalled = true;
                World::Guarded("OnEnable", *component, [&] { component->OnEnable(); });
            }
        }
        else
        {
            m_world.StopRoutines(*component);
            if (component->m_onEnableCalled)
            {
                component->m_onEnableCalled = false;
                World::Guarded("OnDisable", *component, [&] { component->OnDisable(); });
            }
        }
    }
    // A child that is inactive by its own flag is skipped with its subtree, as their effective
    // state stays inactive either way.
    for (const auto& child : std::vector(m_children))
        if (child->m_active)
            child->ChangeActivity(wasActive);
}

void SceneObject::SetParent(SceneObject* parent)
{
    if (parent == m_parent)
        return;
    // Meeting this object on the way up would mean a cycle, on which the walks along m_parent
    // would not end.
    for (const SceneObject* above = parent; above; above = above->m_parent)
        if (above == this)
            throw Base::ArgumentError("An object cannot be moved under itself: " + m_name);
    const bool wasActive = ActiveInHierarchy();
    // Holds the object while it is in neither list; otherwise the erase could release it in the
    // middle of the move.
    std::shared_ptr<SceneObject> self;
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        const auto found =
            std::find_if(siblings.begin(), siblings.end(), [&](auto& child) { return child.get() == this; });
        self = *found;
        siblings.erase(found);
    }
    else
    {
        self = m_world.TakeRoot(*this);
    }
    m_parent = parent;
    if (parent)
    {
        m_scene = parent->m_scene;
        parent->m_children.push_back(std::move(self));
    }
    else
    {
        m_world.AddRoot(self);
    }
    ChangeActivity(wasActive);
}

int SceneObject::SiblingIndex() const
{
    const auto& siblings = m_parent ? m_parent->m_children : m_world.Roots();
    const auto found = std::find_if(siblings.begin(), siblings.end(), [&](auto& child) { return child.get() == this; });
    return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index)
{
    if (!m_parent)
        throw Base::NotSupportedError("The roots of the world keep their order: " + m_name);
    auto& siblings = m_parent->m_children;
    const auto found = std::find_if(siblings.begin(), siblings.end(), [&](auto& child) { return child.get() == this; });
    auto self = *found;
    siblings.erase(found);
    // Clamped after the removal: in [A,B,C,D], moving A to 2 gives [B,C,A,D], and moving it to 9
    // gives [B,C,D,A].
    const auto at = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + at, std::move(self));
}

// Resolves one path segment per level. Only the first living child with a matching name is
// followed: for "a/b", a second "a" is not tried when the first has no "b".
SceneObject* SceneObject::FindChild(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : m_children)
        if (child->IsAlive() && child->m_name == first)
            return slash == std::string_view::npos ? child.get() : child->FindChild(path.substr(slash + 1));
    return nullptr;
}

glm::quat SceneObject::Rotation() const
{
    return m_parent ? m_parent->Rotation() * m_transform.localRotation : m_transform.localRotation;
}

glm::vec3 SceneObject::Position() const
{
    if (!m_parent)
        return m_transform.localPosition;
    // Scales, rotates, then moves: under an unrotated parent at x = 10 with scale 2, a local x of
    // 3 gives 16.
    return m_parent->Position() + m_parent->Rotation() * (m_parent->LossyScale() * m_transform.localPosition);
}

void SceneObject::SetPosition(const glm::vec3& position)
{
    if (!m_parent)
    {
        m_transform.localPosition = position;
        return;
    }
    const glm::vec3 relative = glm::inverse(m_parent->Rotation()) * (position - m_parent->Position());
    const glm::vec3 scale = m_parent->LossyScale();
    // Undoes Position: with that same parent, 16 gives (16 - 10) / 2 = 3. An axis of scale 0
    // cannot be undone and gets 0.
    m_transform.localPosition = {scale.x != 0 ? relative.x / scale.x : 0.0f, scale.y != 0 ? relative.y / scale.y : 0.0f,
                                 scale.z != 0 ? relative.z / scale.z : 0.0f};
}

glm::vec3 SceneObject::LossyScale() const
{
    return m_parent ? m_parent->LossyScale() * m_transform.localScale : m_transform.localScale;
}

void SceneObject::Attach(const std::shared_ptr<Component>& component)
{
    if (!IsAlive())
        throw Base::InvalidStateError("A component cannot be added to the destroyed object " + m_name);
    if (component->m_owner)
        throw Base::ArgumentError("The " + Base::ClassName(typeid(*component)) + " is on an object already");
    component->m_owner = this;
    m_components.push_back(component);
    m_world.Register(component);
    // On an inactive object the component is only listed and registered; ChangeActivity wakes it
    // later. SceneData relies on this while it builds.
    if (!ActiveInHierarchy())
        return;
    component->m_awake = true;
    World::Guarded("Awake", *component, [&] { component->Awake(); });
    if (component->m_enabled && component->IsAlive() && ActiveInHierarchy())
    {
        component->m_onEnableCalled = true;
        World::Guarded("OnEnable", *component, [&] { component->OnEnable(); });
    }
}

bool SceneObject::SendMessage(std::string_view method, std::string_view text)
{
    bool received = false;
    // The call stands left of ||, so later components still get the message after one has accepted
    // it.
    for (const auto& component : std::vector(m_components))
        if (component->IsAlive())
            World::Guarded("OnMessage", *component, [&] { received = component->OnMessage(method, text) || received; });
    return received;
}

void SceneObject::Detach(Component& component)
{
    // This drops the object's shared pointer, so the caller must hold another one for the write
    // that follows.
    std::erase_if(m_components, [&](auto& held) { return held.get() == &component; });
    component.m_owner = nullptr;
}

} // namespace Runtime
