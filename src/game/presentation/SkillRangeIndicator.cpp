/*
 * Shapes a skill's range ring from an arc in degrees and a radius. Waking resolves the configured
 * paths into references once; each show then scales the root, writes the arc to the materials and
 * places or hides the edge markers.
 */
#include "game/presentation/SkillRangeIndicator.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace Game
{

namespace
{

Runtime::SceneObject* Below(Runtime::SceneObject& owner, const std::string& path)
{
    return path.empty() ? &owner : owner.FindChild(path);
}

void SetArc(Runtime::Renderer* renderer, float value)
{
    if (!renderer)
        return;
    if (const auto material = renderer->GetMaterial())
        material->SetFloat("_Arc", value);
}

void TurnAboutZ(Runtime::SceneObject* pivot, float degrees)
{
    if (!pivot)
        return;
    // A full circle may have hidden the marker earlier.
    pivot->SetActive(true);
    pivot->GetTransform().localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

} // namespace

void SkillRangeIndicator::Awake()
{
    auto& owner = Owner();
    m_rootObj = Below(owner, rootObj);
    // An empty path is caught here because `Below` would return the owner, and the whole indicator
    // would then be turned as a marker.
    m_leftPivot = leftPivot.empty() ? nullptr : Below(owner, leftPivot);
    m_rightPivot = rightPivot.empty() ? nullptr : Below(owner, rightPivot);
    if (auto* object = Below(owner, baseRenderer))
        m_baseRenderer = object->GetComponent<Runtime::Renderer>();
    if (auto* object = decalsRenderer.empty() ? nullptr : Below(owner, decalsRenderer))
        m_decalsRenderer = object->GetComponent<Runtime::Renderer>();
}

void SkillRangeIndicator::Show(float showArc, float showRadius)
{
    // The renderers' own copies, so that other rings keep their arcs.
    if (auto* root = m_rootObj.Get())
        root->GetTransform().localScale = glm::vec3(showRadius);
    // The share left out: 90 degrees gives 0.75, 360 gives 0.
    const float leftOut = 1.0f - showArc / 360.0f;
    SetArc(m_baseRenderer.Get(), leftOut);
    SetArc(m_decalsRenderer.Get(), leftOut);
    if (showArc == 360.0f)
    {
        for (auto* pivot : {m_leftPivot.Get(), m_rightPivot.Get()})
            if (pivot)
                pivot->SetActive(false);
        return;
    }
    // The markers stand symmetrically about the middle: an arc of 90 turns them to 45 and -45
    // degrees.
    TurnAboutZ(m_leftPivot.Get(), showArc / 2.0f);
    TurnAboutZ(m_rightPivot.Get(), -showArc / 2.0f);
}

} // namespace Game
