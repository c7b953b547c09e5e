// What scripts see of tweens, navigation and local avoidance, and of the helpers and components that use them.

#include "bindings/Bindings.h"
#include "game/helpers/ExpressionHelper.h"
#include "game/presentation/DayNightController.h"
#include "game/presentation/PathAgentController.h"
#include "runtime/navigation/AvoidanceController.h"
#include "runtime/navigation/NavigationMesh.h"
#include "runtime/navigation/PathAgent.h"
#include "runtime/scene/SceneObject.h"
#include "runtime/scene/TransformHandle.h"
#include "runtime/tween/Tween.h"
#include "script/Class.h"

namespace Bindings
{

using Game::ExpressionHelper;

namespace
{
// Gives scripts the name by value. It is bound below without a setter, so scripts can read
// CAMERA_TEMP_TARGET but not assign it.
std::string CameraTempTarget()
{
    return ExpressionHelper::CAMERA_TEMP_TARGET;
}
} // namespace

// Adds to the binder that BindHelpers made, so it must run while that binder is alive and opens no
// class of its own. CAMERA_ROTATE_TWEEN comes with a setter function, so an assignment from a
// script runs SetCAMERA_ROTATE_TWEEN.
void BindNavigationHelpers(Script::ClassBinder<ExpressionHelper>& helper)
{
    helper.Static<&ExpressionHelper::FindPathFromNaveMeshInfo>("FindPathFromNaveMeshInfo")
        .Static<&ExpressionHelper::FindPathFromNaveMesh>("FindPathFromNaveMesh")
        .Static<&ExpressionHelper::FindPathIsCanReach>("FindPathIsCanReach")
        .Static<&ExpressionHelper::IsBlockPoint>("IsBlockPoint")
        .Static<&ExpressionHelper::GetCanMoveMaxDistancePositionByDir>("GetCanMoveMaxDistancePositionByDir")
        .Static<&ExpressionHelper::GetCanMoveMaxDistancePosition>("GetCanMoveMaxDistancePosition")
        .Static<&ExpressionHelper::GetJoyStickCanMoveMaxDistancePositionByDir>(
            "GetJoyStickCanMoveMaxDistancePositionByDir")
        .Static<&ExpressionHelper::GetOffsetDirByAngle>("GetOffsetDirByAngle")
        .Static<&ExpressionHelper::CameraTweenToNum>("CameraTweenToNum")
        .Static<&ExpressionHelper::StopCameraTweenToNum>("StopCameraTweenToNum")
        .StaticProperty<&ExpressionHelper::CAMERA_ROTATE_TWEEN, &ExpressionHelper::SetCAMERA_ROTATE_TWEEN>(
            "CAMERA_ROTATE_TWEEN")
        .StaticProperty<&CameraTempTarget>("CAMERA_TEMP_TARGET")
        .Static<&ExpressionHelper::DoCheckCameraTmpTargetObj>("DoCheckCameraTmpTargetObj")
        .Static<&ExpressionHelper::DoGetCameraTmpTargetObj>("DoGetCameraTmpTargetObj");
}

// Fills two namespaces: Runtime with the tween, path and avoidance types, then Game with two
// components of the game. Field entries name data members and reach them directly; Property
// entries name an accessor, with a second one where scripts may write.
void BindMotion(Script::State& state)
{
    using namespace Runtime;
    Script::Namespace runtime(state, "Runtime");
    // No constructor is bound, so scripts work with tweens that C++ hands them: Kill ends one, and
    // the two properties report on it without being assignable.
    runtime.Class<Tween>("Tween")
        .Method<&Tween::Kill>("Kill")
        .Property<&Tween::IsPlaying>("IsPlaying")
        .Property<&Tween::IsComplete>("IsComplete");

    runtime.Enum<PathStatus>("PathStatus");
    runtime.Class<NavigationPath>("NavigationPath")
        .Field<&NavigationPath::corners>("corners")
        .Field<&NavigationPath::status>("status")
        .Method<&NavigationPath::ClearCorners>("ClearCorners");

    // What scripts may steer is bound as fields: destination, maxSpeed, radius and canMove. What
    // the agent reports, such as its velocity and position, has no setter. The script names of
    // those four start in lower case, unlike the C++ methods, so HasPath is read as hasPath.
    runtime.Class<PathAgent, Component>("PathAgent")
        .Field<&PathAgent::destination>("destination")
        .Field<&PathAgent::maxSpeed>("maxSpeed")
        .Field<&PathAgent::radius>("radius")
        .Field<&PathAgent::canMove>("canMove")
        .Method<&PathAgent::SearchPath>("SearchPath")
        .Property<&PathAgent::HasPath>("hasPath")
        .Property<&PathAgent::ReachedEndOfPath>("reachedEndOfPath")
        .Property<&PathAgent::Velocity>("velocity")
        .Property<&PathAgent::Position>("position");

    // Has no Component base, so it is not itself part of a scene object; AvoidanceController leads
    // to it through its agent property. Both classes bind a priority, and these are two separate
    // members.
    runtime.Class<AvoidanceAgent>("AvoidanceAgent")
        .Field<&AvoidanceAgent::objectID>("objectID")
        .Field<&AvoidanceAgent::objectType>("objectType")
        .Field<&AvoidanceAgent::objectCamp>("objectCamp")
        .Field<&AvoidanceAgent::radius>("radius")
        .Field<&AvoidanceAgent::priority>("priority");
    runtime.Class<AvoidanceController, Component>("AvoidanceController")
        .Field<&AvoidanceController::priority>("priority")
        .Property<&AvoidanceController::Agent>("agent");

    Script::Namespace game(state, "Game");
    // pathAgent and rvo have no setters, so a script can use these parts but not swap them. Speed
    // and radius are changed through methods here, whereas PathAgent shows maxSpeed and radius as
    // plain fields.
    game.Class<Game::PathAgentController, Component>("PathAgentController")
        .Method<&Game::PathAgentController::SetSpeed>("SetSpeed")
        .Method<&Game::PathAgentController::SetRadius>("SetRadius")
        .Method<&Game::PathAgentController::EnableMove>("EnableMove")
        .Method<&Game::PathAgentController::ResetPriority>("ResetPriority")
        .Method<&Game::PathAgentController::SearchPath>("SearchPath")
        .Method<&Game::PathAgentController::EnableRVO>("EnableRVO")
        .Method<&Game::PathAgentController::SetObjectData>("SetObjectData")
        .Property<&Game::PathAgentController::pathAgent>("pathAgent")
        .Property<&Game::PathAgentController::rvo>("rvo")
        .Field<&Game::PathAgentController::debug>("debug");
    // isDay is bound as the bare member, so touching it does not run ChangeDayNight, which is a
    // call of its own.
    game.Class<Game::DayNightController, Component>("DayNightController")
        .Method<&Game::DayNightController::ChangeDayNight>("ChangeDayNight")
        .Field<&Game::DayNightController::isDay>("isDay")
        .Field<&Game::DayNightController::shaderGlobalColorPropertyName>("shaderGlobalColorPropertyName");
}

} // namespace Bindings
