#pragma once

#include "runtime/graphics/Renderer.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/SceneObject.h"

#include <boost/describe/class.hpp>

#include <string>

namespace Game
{

/// The ring that shows a skill's reach: its root scaled to the radius, the arc handed to the ring's two materials as
/// "_Arc" (the part of the circle left out), and two edge markers turned to the arc's ends, hidden for a full circle.
///
/// In scene data the parts are paths below the component's object, found when it wakes: an empty root or base
/// renderer path is the object itself, an empty path of a pivot or of the decals means there is none. A part that is
/// missing is skipped.
class SkillRangeIndicator : public Runtime::Component
{
public:
    void Show(float arc, float radius);
    /// `Show` with the editor-set arc and radius.
    void ShowTest() { Show(arc, radius); }

    Runtime::SceneObject* RootObj() const { return m_rootObj.Get(); }
    Runtime::SceneObject* LeftPivot() const { return m_leftPivot.Get(); }
    Runtime::SceneObject* RightPivot() const { return m_rightPivot.Get(); }
    Runtime::Renderer* BaseRenderer() const { return m_baseRenderer.Get(); }
    Runtime::Renderer* DecalsRenderer() const { return m_decalsRenderer.Get(); }

    std::string rootObj;
    std::string baseRenderer;
    std::string decalsRenderer;
    std::string leftPivot;
    std::string rightPivot;
    /// Degrees.
    float arc = 0.0f;
    float radius = 1.0f;
    BOOST_DESCRIBE_CLASS(SkillRangeIndicator, (Runtime::Component),
                         (rootObj, baseRenderer, decalsRenderer, leftPivot, rightPivot, arc, radius), (), ())

protected:
    void Awake() override;

private:
    Runtime::Ref<Runtime::SceneObject> m_rootObj;
    Runtime::Ref<Runtime::SceneObject> m_leftPivot;
    Runtime::Ref<Runtime::SceneObject> m_rightPivot;
    Runtime::Ref<Runtime::Renderer> m_baseRenderer;
    Runtime::Ref<Runtime::Renderer> m_decalsRenderer;
};

} // namespace Game
