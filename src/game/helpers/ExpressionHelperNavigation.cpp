/*
 * Answers path questions from the current world's navigation mesh, walks a unit over it to the
 * farthest free point, and runs one camera tween and one camera target object. The walk away from
 * a point and the joystick walk just choose directions; GetCanMoveMaxDistancePositionByDir does
 * the stepping for both. Without a mesh, no corners are found and points count as blocked. The
 * camera functions share cameraTween, so CameraTweenToNum first kills the tween before it.
 */
#include "game/helpers/ExpressionHelper.h"
#include "runtime/Application.h"
#include "runtime/navigation/NavigationMesh.h"
#include "runtime/navigation/NavigationSurface.h"
#include "runtime/scene/SceneLoading.h"
#include "runtime/scene/TransformHandle.h"
#include "runtime/tween/TweenPlayer.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Game
{

namespace
{

// The constants of the walks, as the game has always had them.
constexpr float shortestDirection = 0.00001f;
constexpr float stepProbe = 0.1f;
constexpr float samePlace = 9.9999994e-11f; // squared distance below which two positions are the same
constexpr float degreesPerRadian = 57.29578f;
constexpr float radiansPerDegree = 0.017453292f;

// Stopping kills the tween but keeps this pointer, so a dead tween can still be handed out.
std::shared_ptr<Runtime::Tween> cameraTween;

std::shared_ptr<Runtime::NavigationMesh> Mesh()
{
    return Runtime::NavigationSurface::ActiveMesh(Runtime::Application::Current().GetWorld());
}

// The height of the point is ignored: the mesh is sampled at y = 0. Without a mesh the answer is
// true, which ends a walk at its first step.
bool IsBlocked(const Runtime::NavigationMesh* mesh, const glm::vec3& point, float distance)
{
    return !mesh || !mesh->SamplePosition({point.x, 0, point.z}, distance, Runtime::AllAreas);
}

// A length of 0.00001 or less gives the zero vector instead of a division by almost nothing, so
// callers must expect a zero direction.
glm::vec3 Normalised(const glm::vec3& direction)
{
    const float length = glm::length(direction);
    return length > shortestDirection ? direction / length : glm::vec3(0.0f);
}

// Squared lengths are compared: offsets shorter than about 0.00001 count as standing still.
bool Moved(const glm::vec3& result, const glm::vec3& start)
{
    const glm::vec3 offset = result - start;
    return !(glm::dot(offset, offset) < samePlace);
}

} // namespace

std::shared_ptr<Runtime::NavigationPath> ExpressionHelper::FindPathFromNaveMeshInfo(const glm::vec3& srcPos,
                                                                                    const glm::vec3& dstPos)
{
    auto path = std::make_shared<Runtime::NavigationPath>();
    if (const auto mesh = Mesh())
        mesh->CalculatePath(srcPos, dstPos, Runtime::AllAreas, *path);
    return path;
}

// The list is never empty. It holds just the start when both points share x and z or when no
// corners were found, so one point does not tell arrival from failure.
std::vector<glm::vec3> ExpressionHelper::FindPathFromNaveMesh(const glm::vec3& srcPos, const glm::vec3& dstPos)
{
    if (srcPos.x == dstPos.x && srcPos.z == dstPos.z)
        return {srcPos};
    Runtime::NavigationPath path;
    if (const auto mesh = Mesh())
        mesh->CalculatePath({srcPos.x, 0, srcPos.z}, {dstPos.x, 0, dstPos.z}, Runtime::AllAreas, path);
    if (path.corners.empty())
        return {srcPos};
    return std::move(path.corners);
}

bool ExpressionHelper::FindPathIsCanReach(const glm::vec3& srcPos, const glm::vec3& dstPos)
{
    return FindPathFromNaveMeshInfo(srcPos, dstPos)->status != Runtime::PathStatus::PathInvalid;
}

bool ExpressionHelper::IsBlockPoint(const glm::vec3& srcPos, float width)
{
    return IsBlocked(Mesh().get(), srcPos, width);
}

// Goes from srcPos in steps of length factor and returns the last free point inside the map, with
// y = 0. The length of (x, z) does not matter. With srcPos (2, 5, 3), direction (4, 0), factor
// 0.5, mapwidth 4 and open ground, x goes through 2.5, 3, 3.5 and 4; 4.5 is refused and the result
// is (4, 0, 3).
glm::vec3 ExpressionHelper::GetCanMoveMaxDistancePositionByDir(const glm::vec3& srcPos, float x, float z,
                                                               float mapwidth, float mapheight, float factor,
                                                               float beginx, float beginz)
{
    if (x == 0 && z == 0)
        return srcPos;
    const glm::vec3 step = Normalised({x, 0, z}) * factor;
    glm::vec3 current(srcPos.x, 0, srcPos.z);
    // A step that cannot take the unit anywhere would repeat for ever: the walk ends where it stands.
    if (!(factor > 0) || !std::isfinite(step.x) || !std::isfinite(step.z) || (step.x == 0 && step.z == 0))
        return current;
    const auto mesh = Mesh();
    while (true)
    {
        const glm::vec3 candidate = current + step;
        // At x = 16777216 a float cannot take up a step of 0.5: the sum equals the old position
        // and the loop would not end.
        if (candidate == current)
            break; // the step is too small to change a position this far out
        if (candidate.z > mapheight || candidate.x > mapwidth || candidate.z < beginz || candidate.x < beginx)
            break;
        if (IsBlocked(mesh.get(), candidate, stepProbe))
            break;
        current = candidate;
    }
    return current;
}

glm::vec3 ExpressionHelper::GetCanMoveMaxDistancePosition(const glm::vec3& srcPos, const glm::vec3& dstPos,
                                                          float mapwidth, float mapheight, float factor, float beginx,
                                                          float beginz)
{
    if (srcPos.x == dstPos.x && srcPos.z == dstPos.z)
        return srcPos;
    // Source minus target points away from dstPos: from (3, 0, 0) with dstPos (1, 0, 0) the unit
    // walks towards larger x.
    const glm::vec3 away = Normalised(srcPos - dstPos);
    return GetCanMoveMaxDistancePositionByDir(srcPos, away.x, away.z, mapwidth, mapheight, factor, beginx, beginz);
}

// Tries the wanted direction first, then turns by growing multiples of offsetangle, the smaller
// angle first. For a stick at 90 degrees, offsetangle 30 and maxnum 2 the order is 60, 120, 30,
// 150; the first result that Moved accepts is returned.
glm::vec3 ExpressionHelper::GetJoyStickCanMoveMaxDistancePositionByDir(const glm::vec3& srcPos, float x, float z,
                                                                       float mapwidth, float mapheight,
                                                                       float offsetangle, float maxnum, float factor,
                                                                       float beginx, float beginz)
{
    if (x == 0 && z == 0)
        return srcPos;
    const auto walk = [&](float dx, float dz) {
        return GetCanMoveMaxDistancePositionByDir(srcPos, dx, dz, mapwidth, mapheight, factor, beginx, beginz);
    };
    const glm::vec3 first = walk(x, z);
    if (Moved(first, srcPos))
        return first;
    float stick = static_cast<float>(std::atan2(z, x)) * degreesPerRadian;
    if (stick < 0)
        stick += 360;
    const auto turned = [&](float angle) {
        const double radians = angle * radiansPerDegree;
        return walk(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
    };
    // An endless count would try for ever: a whole turn each way is as far as trying can go.
    const float tries = std::isfinite(maxnum) ? maxnum : 360;
    for (int k = 1; static_cast<float>(k) <= tries; ++k)
    {
        float left = stick - static_cast<float>(k) * offsetangle;
        if (left < 0)
            left += 360;
        if (const auto result = turned(left); Moved(result, srcPos))
            return result;
        float right = stick + static_cast<float>(k) * offsetangle;
        if (right > 360)
            right -= 360;
        if (const auto result = turned(right); Moved(result, srcPos))
            return result;
    }
    return first;
}

// Measured from the x axis towards z: 0 gives (1, 0, 0) and 90 about (0, 0, 1).
glm::vec3 ExpressionHelper::GetOffsetDirByAngle(float angle)
{
    const double radians = angle * radiansPerDegree;
    return {static_cast<float>(std::cos(radians)), 0, static_cast<float>(std::sin(radians))};
}

void ExpressionHelper::CameraTweenToNum(float a, float b, float durtime, Script::Function lf)
{
    StopCameraTweenToNum();
    // On the heap because the tween goes on reading and writing the value after this function has
    // returned.
    auto value = std::make_shared<float>(a);
    auto tween =
        Runtime::TweenTo<float>([value] { return *value; }, [value](const float& v) { *value = v; }, b, durtime);
    // The tween lets go of the function, and so of the Lua reference, when it completes or is killed.
    tween->SetEase(Runtime::Ease::InOutQuad).OnUpdate([value, lf = std::move(lf)] { lf.Call(*value); });
    cameraTween = Runtime::TweenPlayer::Of(Runtime::Application::Current().GetWorld()).Play(tween);
}

void ExpressionHelper::StopCameraTweenToNum()
{
    if (cameraTween)
        cameraTween->Kill();
}

std::shared_ptr<Runtime::Tween> ExpressionHelper::CAMERA_ROTATE_TWEEN()
{
    return cameraTween;
}

void ExpressionHelper::SetCAMERA_ROTATE_TWEEN(std::shared_ptr<Runtime::Tween> tween)
{
    cameraTween = std::move(tween);
}

void ExpressionHelper::DoCheckCameraTmpTargetObj(Script::Function lf)
{
    const auto target = DoGetCameraTmpTargetObj();
    lf.Call(target);
    lf.Release();
}

std::shared_ptr<Runtime::TransformHandle> ExpressionHelper::DoGetCameraTmpTargetObj()
{
    auto& world = Runtime::Application::Current().GetWorld();
    if (auto* found = world.Find(CAMERA_TEMP_TARGET))
        return found->TransformObject();
    const auto made = world.CreateObject(CAMERA_TEMP_TARGET);
    // Kept across scene loads, so that later calls find this object by its name instead of making
    // another.
    Runtime::SceneLoading::DontDestroyOnLoad(*made);
    return made->TransformObject();
}

} // namespace Game
